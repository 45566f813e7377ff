#include "figure/detail/contour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace figure::detail {

namespace {

// Where a contour crosses a cell side. Nodes identify crossings for joining: a crossing inside
// a side is that side's node; one at a grid point (the point's value equals the level) is the
// point's node, shared by every side that meets there.
struct Crossing {
    int node;
    QPointF point;
};

// A piece of contour inside one cell, directed so that heights above the level are on its
// left.
struct Segment {
    int from;
    int to;
    QPointF a;
    QPointF b;
};

// A chain of segments of one level.
struct Polyline {
    QPolygonF points;
    int first_node;
    int last_node;
    bool closed;
};

enum class Purpose { lines, filled };

// Corners of a cell counter-clockwise in index space: 0 (i, j), 1 (i, j + 1),
// 2 (i + 1, j + 1), 3 (i + 1, j); side k runs from corner k to corner k + 1.
// For each corner pattern (bit k: corner k at or above the level), the sides where the
// counter-clockwise walk leaves the region above (exits) and enters it (entries).
struct SidePattern {
    int exits[2];
    int entries[2];
    int count;
};

constexpr std::array<SidePattern, 16> side_patterns() {
    std::array<SidePattern, 16> table{};
    for (int bits = 0; bits < 16; ++bits) {
        SidePattern p{{-1, -1}, {-1, -1}, 0};
        int ne = 0;
        int nn = 0;
        for (int k = 0; k < 4; ++k) {
            const bool here = (bits >> k) & 1;
            const bool next = (bits >> ((k + 1) % 4)) & 1;
            if (here && !next)
                p.exits[ne++] = k;
            if (!here && next)
                p.entries[nn++] = k;
        }
        p.count = ne;
        table[bits] = p;
    }
    return table;
}
constexpr std::array<SidePattern, 16> SIDE_PATTERNS = side_patterns();

// Fraction of a cell side within which a crossing joins the grid point at its end.
constexpr double SNAP = 1e-10;

class Contourer {
  public:
    Contourer(const GridView& grid, Purpose purpose) : purpose_(purpose) {
        cols_ = static_cast<int>(grid.x.size());
        rows_ = static_cast<int>(grid.y.size());
        valid_ = cols_ >= 2 && rows_ >= 2 &&
                 grid.z.size() == static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_);
        if (!valid_)
            return;
        x_ = grid.x.data();
        y_ = grid.y.data();
        z_ = grid.z.data();
        vertices_ = rows_ * cols_;
        horizontal_ = rows_ * (cols_ - 1);
        node_count_ = vertices_ + horizontal_ + (rows_ - 1) * cols_;
    }

    bool valid() const { return valid_; }
    int node_count() const { return node_count_; }
    int vertices() const { return vertices_; }

    // Segments of every level (sorted increasingly), one list per level.
    std::vector<std::vector<Segment>> segments(const std::vector<double>& levels) {
        const int n = static_cast<int>(levels.size());
        std::vector<std::vector<Segment>> out(n);
        std::vector<std::vector<Segment>> along_sides(n);
        // How many levels each grid point is at or above: corner c is above level k when
        // rank > k. A cell has segments only for the levels between its corners' ranks.
        rank_.resize(static_cast<std::size_t>(vertices_));
        for (int v = 0; v < vertices_; ++v)
            rank_[v] = static_cast<int>(std::upper_bound(levels.begin(), levels.end(), height(v)) -
                                        levels.begin());
        for (int i = 0; i + 1 < rows_; ++i) {
            for (int j = 0; j + 1 < cols_; ++j) {
                const int v[4] = {i * cols_ + j, i * cols_ + j + 1, (i + 1) * cols_ + j + 1,
                                  (i + 1) * cols_ + j};
                const int r[4] = {rank_[v[0]], rank_[v[1]], rank_[v[2]], rank_[v[3]]};
                const int lo = std::min({r[0], r[1], r[2], r[3]});
                const int hi = std::max({r[0], r[1], r[2], r[3]});
                if (lo == hi)
                    continue;
                if (purpose_ == Purpose::lines &&
                    !(std::isfinite(z_[v[0]]) && std::isfinite(z_[v[1]]) &&
                      std::isfinite(z_[v[2]]) && std::isfinite(z_[v[3]])))
                    continue;
                for (int k = lo; k < hi; ++k) {
                    const int bits =
                        (r[0] > k) | (r[1] > k) << 1 | (r[2] > k) << 2 | (r[3] > k) << 3;
                    cell_segments(i, j, v, bits, levels[k], out[k], along_sides[k]);
                }
            }
        }
        for (int k = 0; k < n; ++k)
            merge_along_sides(along_sides[k], out[k]);
        return out;
    }

    // Joins the segments of one level into polylines.
    std::vector<Polyline> chain(const std::vector<Segment>& segs) {
        if (out_head_.empty()) {
            out_head_.assign(node_count_, -1);
            in_degree_.assign(node_count_, 0);
            out_degree_.assign(node_count_, 0);
        }
        next_out_.assign(segs.size(), -1);
        for (int s = 0; s < static_cast<int>(segs.size()); ++s) {
            const Segment& g = segs[s];
            next_out_[s] = out_head_[g.from];
            out_head_[g.from] = s;
            out_degree_[g.from] = saturated(out_degree_[g.from] + 1);
            in_degree_[g.to] = saturated(in_degree_[g.to] + 1);
        }
        const auto simple = [&](int node) {
            return in_degree_[node] == 1 && out_degree_[node] == 1;
        };
        std::vector<char> used(segs.size(), 0);
        std::vector<Polyline> lines;
        const auto trace = [&](int start) {
            Polyline line{QPolygonF(), segs[start].from, segs[start].from, false};
            line.points.append(segs[start].a);
            int s = start;
            while (true) {
                used[s] = 1;
                line.points.append(segs[s].b);
                line.last_node = segs[s].to;
                if (!simple(segs[s].to))
                    break;
                const int next = out_head_[segs[s].to];
                if (next == start) {
                    line.closed = true;
                    line.points.removeLast();
                    break;
                }
                if (used[next])
                    break;
                s = next;
            }
            lines.push_back(std::move(line));
        };
        // Open chains start where a line enters the grid or where several meet.
        for (int s = 0; s < static_cast<int>(segs.size()); ++s)
            if (!used[s] && !simple(segs[s].from))
                trace(s);
        for (int s = 0; s < static_cast<int>(segs.size()); ++s)
            if (!used[s])
                trace(s);
        for (const Segment& g : segs) {
            out_head_[g.from] = -1;
            out_degree_[g.from] = 0;
            in_degree_[g.to] = 0;
        }
        return lines;
    }

    // The rank of grid point v for the levels of the last segments() call.
    int rank(int v) const { return rank_[v]; }

    // Grid points around the border, counter-clockwise in index space, starting at (0, 0).
    std::vector<int> perimeter() const {
        std::vector<int> p;
        p.reserve(2 * (rows_ + cols_));
        for (int j = 0; j + 1 < cols_; ++j)
            p.push_back(j);
        for (int i = 0; i + 1 < rows_; ++i)
            p.push_back(i * cols_ + cols_ - 1);
        for (int j = cols_ - 1; j > 0; --j)
            p.push_back((rows_ - 1) * cols_ + j);
        for (int i = rows_ - 1; i > 0; --i)
            p.push_back(i * cols_);
        return p;
    }

    QPointF point(int v) const { return {x_[v % cols_], y_[v / cols_]}; }

    // The crossing of `level` on the side between neighbouring grid points a and b (either
    // order). Computed from the lower-numbered point, so that both cells that share the side
    // find the same crossing.
    Crossing crossing(int a, int b, double level) const {
        const int p = std::min(a, b);
        const int q = std::max(a, b);
        const int i = p / cols_;
        const bool horizontal = q / cols_ == i;
        const int j = p % cols_;
        // A crossing within rounding distance of a grid point is taken as that point, so that
        // values that only differ from the level by rounding (such as those of a grid that
        // should be symmetric) do not leave slivers and stubs.
        const double zp = height(p);
        const double t = (level - zp) / (height(q) - zp);
        if (!(t > SNAP))
            return {p, point(p)};
        if (!(t < 1 - SNAP))
            return {q, point(q)};
        if (horizontal)
            return {vertices_ + i * (cols_ - 1) + j, {x_[j] + t * (x_[j + 1] - x_[j]), y_[i]}};
        return {vertices_ + horizontal_ + i * cols_ + j, {x_[j], y_[i] + t * (y_[i + 1] - y_[i])}};
    }

  private:
    // The value at grid point v, with a missing value (NaN) taken as lower than any level.
    double height(int v) const {
        const double h = z_[v];
        return std::isnan(h) ? -INFINITY : h;
    }

    static std::uint8_t saturated(int n) { return static_cast<std::uint8_t>(std::min(n, 255)); }

    void cell_segments(int i, int j, const int v[4], int bits, double level,
                       std::vector<Segment>& out, std::vector<Segment>& along_sides) {
        const SidePattern& p = SIDE_PATTERNS[bits];
        const auto side_crossing = [&](int side) {
            return crossing(v[side], v[(side + 1) % 4], level);
        };
        const auto add = [&](int exit_side, int entry_side) {
            const Crossing a = side_crossing(exit_side);
            const Crossing b = side_crossing(entry_side);
            if (a.node == b.node)
                return;  // the level touches the cell in one grid point only
            Segment s{a.node, b.node, a.point, b.point};
            if (a.node < vertices_ && b.node < vertices_ && interior_side(i, j, a.node, b.node))
                along_sides.push_back(s);
            else
                out.push_back(s);
        };
        if (p.count == 1) {
            add(p.exits[0], p.entries[0]);
            return;
        }
        // Saddle: the corners above are joined through the middle when the mean is above.
        const double mean = (height(v[0]) + height(v[1]) + height(v[2]) + height(v[3])) / 4;
        if (mean >= level) {
            // Each exit turns to the next entry counter-clockwise, cutting off a corner below.
            add(p.exits[0], (p.exits[0] + 1) % 4);
            add(p.exits[1], (p.exits[1] + 1) % 4);
        } else {
            // Each exit turns back to the entry before it, cutting off a corner above.
            add(p.exits[0], (p.exits[0] + 3) % 4);
            add(p.exits[1], (p.exits[1] + 3) % 4);
        }
    }

    // True when grid points a and b are the ends of one side of cell (i, j) that is shared
    // with another cell.
    bool interior_side(int i, int j, int a, int b) const {
        const int p = std::min(a, b);
        const int q = std::max(a, b);
        const int pi = p / cols_;
        const int pj = p % cols_;
        if (q == p + 1 && q / cols_ == pi)  // a row side: bottom (row i) or top (row i + 1)
            return pi == i ? i > 0 : i + 2 < rows_;
        if (q == p + cols_)  // a column side: left (column j) or right (column j + 1)
            return pj == j ? j > 0 : j + 2 < cols_;
        return false;  // a diagonal through the cell
    }

    // Where the surface touches a level along a cell side from below on both sides, both cells
    // report that side, in opposite directions. Lines keep it once; filled bands drop both,
    // since the region above has no area there.
    void merge_along_sides(std::vector<Segment>& along, std::vector<Segment>& out) const {
        const auto key = [](const Segment& s) {
            return std::pair(std::min(s.from, s.to), std::max(s.from, s.to));
        };
        std::sort(along.begin(), along.end(),
                  [&](const Segment& a, const Segment& b) { return key(a) < key(b); });
        for (std::size_t s = 0; s < along.size(); ++s) {
            const bool pair = s + 1 < along.size() && key(along[s]) == key(along[s + 1]) &&
                              along[s].from == along[s + 1].to;
            if (!pair) {
                out.push_back(along[s]);
                continue;
            }
            if (purpose_ == Purpose::lines)
                out.push_back(along[s]);
            ++s;
        }
    }

    Purpose purpose_;
    bool valid_ = false;
    int rows_ = 0;
    int cols_ = 0;
    int vertices_ = 0;
    int horizontal_ = 0;
    int node_count_ = 0;
    const double* x_ = nullptr;
    const double* y_ = nullptr;
    const double* z_ = nullptr;
    std::vector<int> rank_;
    // Joining: per node, its first outgoing segment and its degrees (reset after each level).
    std::vector<int> out_head_;
    std::vector<std::uint8_t> in_degree_;
    std::vector<std::uint8_t> out_degree_;
    std::vector<int> next_out_;
};

// Sorted, finite, without repeats.
std::vector<double> clean_levels(std::span<const double> levels) {
    std::vector<double> out;
    for (double l : levels)
        if (std::isfinite(l))
            out.push_back(l);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// A stretch of a band's border between two nodes: a contour line of one of its levels (the
// upper one walked backwards) or a run along the grid border.
struct Piece {
    std::int64_t from;
    std::int64_t to;
    const QPolygonF* points;
    bool reversed;
};

// Appends the piece's points to `loop`, leaving out its first one when it repeats the last.
void append(QPolygonF& loop, const Piece& piece) {
    const QPolygonF& p = *piece.points;
    const int n = static_cast<int>(p.size());
    for (int k = 0; k < n; ++k) {
        const QPointF& point = piece.reversed ? p[n - 1 - k] : p[k];
        if (k == 0 && !loop.isEmpty() && loop.last() == point)
            continue;
        loop.append(point);
    }
}

// Keeps `loop` (left empty) among `loops` unless it encloses nothing.
void add_loop(std::vector<QPolygonF>& loops, QPolygonF& loop) {
    if (loop.size() > 1 && loop.first() == loop.last())
        loop.removeLast();
    if (loop.size() >= 3)
        loops.push_back(std::move(loop));
    loop = QPolygonF();
}

// One path of all loops. Its storage is reserved at once: adding polygons one by one would
// copy the path's elements again for each of them.
void fill_path(QPainterPath& path, const std::vector<QPolygonF>& loops) {
    int elements = 0;
    for (const QPolygonF& loop : loops)
        elements += static_cast<int>(loop.size()) + 1;
    path.reserve(elements);
    for (const QPolygonF& loop : loops) {
        path.addPolygon(loop);
        path.closeSubpath();
    }
}

// Joins pieces head to tail into closed loops.
void join_pieces(const std::vector<Piece>& pieces, std::vector<QPolygonF>& loops) {
    std::vector<std::pair<std::int64_t, int>> starts;
    starts.reserve(pieces.size());
    for (int p = 0; p < static_cast<int>(pieces.size()); ++p)
        starts.emplace_back(pieces[p].from, p);
    std::sort(starts.begin(), starts.end());
    std::vector<char> used(pieces.size(), 0);
    const auto next_from = [&](std::int64_t node) {
        auto it = std::lower_bound(starts.begin(), starts.end(), std::pair(node, -1));
        for (; it != starts.end() && it->first == node; ++it)
            if (!used[it->second])
                return it->second;
        return -1;
    };
    QPolygonF loop;
    for (int first = 0; first < static_cast<int>(pieces.size()); ++first) {
        if (used[first])
            continue;
        loop.clear();
        append(loop, pieces[first]);
        used[first] = 1;
        std::int64_t end = pieces[first].to;
        while (end != pieces[first].from) {
            const int p = next_from(end);
            if (p < 0)
                break;  // cannot happen for a consistent border; close what there is
            used[p] = 1;
            append(loop, pieces[p]);
            end = pieces[p].to;
        }
        add_loop(loops, loop);
    }
}

}  // namespace

std::vector<ContourLevel> contour_lines(const GridView& grid, std::span<const double> levels) {
    std::vector<ContourLevel> out;
    out.reserve(levels.size());
    for (double l : levels)
        out.push_back({l, {}});
    Contourer contourer(grid, Purpose::lines);
    if (!contourer.valid())
        return out;
    // Contour the distinct levels once, in increasing order.
    std::vector<double> sorted = clean_levels(levels);
    const auto segments = contourer.segments(sorted);
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        std::vector<ContourPath> paths;
        for (Polyline& line : contourer.chain(segments[k]))
            paths.push_back(
                {std::vector<QPointF>(line.points.begin(), line.points.end()), line.closed});
        for (ContourLevel& level : out)
            if (level.level == sorted[k])
                level.paths = paths;
    }
    return out;
}

std::vector<FilledBand> filled_contours(const GridView& grid, std::span<const double> levels) {
    const std::vector<double> sorted = clean_levels(levels);
    std::vector<FilledBand> bands;
    if (sorted.size() < 2)
        return bands;
    for (std::size_t k = 0; k + 1 < sorted.size(); ++k) {
        bands.push_back({sorted[k], sorted[k + 1], QPainterPath()});
        bands.back().path.setFillRule(Qt::OddEvenFill);
    }
    Contourer contourer(grid, Purpose::filled);
    if (!contourer.valid())
        return bands;

    // The top level is nudged up by one unit in the last place, so that "at or above it"
    // means "above it" and the last band keeps its upper value.
    std::vector<double> effective = sorted;
    effective.back() = std::nextafter(effective.back(), INFINITY);
    const auto segments = contourer.segments(effective);
    std::vector<std::vector<Polyline>> lines(effective.size());
    for (std::size_t k = 0; k < effective.size(); ++k)
        lines[k] = contourer.chain(segments[k]);

    // Nodes of the upper level's crossings inside sides are kept apart from the lower
    // level's; grid points are shared.
    const std::int64_t shift = contourer.node_count();
    const int vertices = contourer.vertices();
    const auto upper_key = [&](int node) {
        return node < vertices ? std::int64_t(node) : std::int64_t(node) + shift;
    };
    const std::vector<int> border = contourer.perimeter();
    const int m = static_cast<int>(border.size());

    std::vector<Piece> pieces;
    std::vector<QPolygonF> runs;
    QPolygonF loop;
    std::vector<QPolygonF> loops;
    for (std::size_t b = 0; b + 1 < effective.size(); ++b) {
        pieces.clear();
        loops.clear();
        runs.clear();
        // The band lies on the left of its lower level's lines and on the right of its upper
        // level's, which are therefore walked backwards.
        const auto add_lines = [&](const std::vector<Polyline>& level_lines, bool upper) {
            for (const Polyline& line : level_lines) {
                const Piece piece =
                    upper ? Piece{upper_key(line.last_node), upper_key(line.first_node),
                                  &line.points, true}
                          : Piece{line.first_node, line.last_node, &line.points, false};
                if (line.closed) {
                    loop.clear();
                    append(loop, piece);
                    add_loop(loops, loop);
                } else {
                    pieces.push_back(piece);
                }
            }
        };
        add_lines(lines[b], false);
        add_lines(lines[b + 1], true);

        // Runs along the grid border inside the band, walking counter-clockwise from a point
        // outside it.
        const int band_rank = static_cast<int>(b) + 1;
        int start = -1;
        for (int s = 0; s < m; ++s)
            if (contourer.rank(border[s]) != band_rank) {
                start = s;
                break;
            }
        if (start < 0) {
            // The whole border lies in the band.
            loop.clear();
            for (int v : border)
                loop.append(contourer.point(v));
            add_loop(loops, loop);
        } else {
            const auto key = [&](std::size_t level, int node) {
                return level == b ? std::int64_t(node) : upper_key(node);
            };
            runs.reserve(m);  // pieces point into it
            std::int64_t run_from = 0;
            for (int s = 0; s < m; ++s) {
                const int a = border[(start + s) % m];
                const int c = border[(start + s + 1) % m];
                const int ra = contourer.rank(a);
                const int rc = contourer.rank(c);
                if (ra != band_rank) {
                    // Outside the band at a: the side enters it unless c lies beyond the same
                    // level as a.
                    if ((ra < band_rank && rc < band_rank) || (ra > band_rank && rc > band_rank))
                        continue;
                    const std::size_t level = ra < band_rank ? b : b + 1;
                    const Crossing x = contourer.crossing(a, c, effective[level]);
                    run_from = key(level, x.node);
                    runs.emplace_back();
                    runs.back().append(x.point);
                }
                QPolygonF& run = runs.back();
                if (rc == band_rank) {
                    if (run.last() != contourer.point(c))
                        run.append(contourer.point(c));
                    continue;
                }
                // Leaves the band on this side.
                const std::size_t level = rc < band_rank ? b : b + 1;
                const Crossing x = contourer.crossing(a, c, effective[level]);
                const std::int64_t run_to = key(level, x.node);
                if (run.last() != x.point)
                    run.append(x.point);
                if (run_to != run_from || run.size() > 1)
                    pieces.push_back({run_from, run_to, &run, false});
            }
        }
        join_pieces(pieces, loops);
        fill_path(bands[b].path, loops);
    }
    return bands;
}

double signed_area(const QPainterPath& path) {
    double total = 0;
    double loop = 0;
    QPointF first;
    QPointF previous;
    for (int e = 0; e < path.elementCount(); ++e) {
        const QPainterPath::Element el = path.elementAt(e);
        const QPointF p(el.x, el.y);
        if (el.isMoveTo()) {
            total += loop + (previous.x() * first.y() - first.x() * previous.y());
            loop = 0;
            first = p;
        } else {
            loop += previous.x() * p.y() - p.x() * previous.y();
        }
        previous = p;
    }
    total += loop + (previous.x() * first.y() - first.x() * previous.y());
    return total / 2;
}

}  // namespace figure::detail

/*
 * Tests the contouring code on grids whose right answer is known by formula: automatic levels,
 * contour lines and filled bands. Helpers sample a function on a grid and check the properties
 * that results share, such as the absence of repeated points. Line tests check the shape,
 * direction and end points of the paths; band tests check areas and which points a band contains.
 * Many cases put levels exactly on grid values, where a contour can easily break, double up or
 * leave specks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "figure/detail/contour.h"

namespace {

using figure::detail::auto_levels;
using figure::detail::contour_lines;
using figure::detail::ContourLevel;
using figure::detail::filled_contours;
using figure::detail::GridView;
using figure::detail::LevelUse;
using figure::detail::signed_area;

// Samples of f on a grid; x and y may fall.
struct Sampled {
    // z holds one height for each pair of samples, row by row with x running fastest: z[i *
    // x.size() + j] belongs to x[j] and y[i].
    std::vector<double> x, y, z;
    GridView view() const { return {x, y, z}; }
};

// Needs n >= 2. Multiplying before dividing keeps whole-number grids exact: linspace(0, 4, 5) is
// precisely 0, 1, 2, 3, 4, which the tests comparing with == rely on. With a > b the samples fall.
std::vector<double> linspace(double a, double b, int n) {
    std::vector<double> v(n);
    for (int k = 0; k < n; ++k)
        v[k] = a + (b - a) * k / (n - 1);
    return v;
}

Sampled sample(const std::function<double(double, double)>& f, std::vector<double> x,
               std::vector<double> y) {
    // x and y are moved from here, so the loops below read s.x and s.y instead.
    Sampled s{std::move(x), std::move(y), {}};
    for (double yi : s.y)
        for (double xj : s.x)
            s.z.push_back(f(xj, yi));
    return s;
}

bool on_border(QPointF p, const Sampled& s) {
    // The samples may fall, so the smaller end is not always the first. The references that minmax
    // returns point into s and stay valid throughout.
    const auto [x0, x1] = std::minmax(s.x.front(), s.x.back());
    const auto [y0, y1] = std::minmax(s.y.front(), s.y.back());
    const double eps = 1e-12;
    return std::abs(p.x() - x0) < eps || std::abs(p.x() - x1) < eps || std::abs(p.y() - y0) < eps ||
           std::abs(p.y() - y1) < eps;
}

// Checks that no path has zero-length steps. QPointF compares approximately, so neighbours that
// differ only by rounding count as repeated too.
void expect_no_repeated_points(const ContourLevel& level) {
    for (const auto& path : level.paths) {
        EXPECT_GE(path.points.size(), 2u);
        for (std::size_t k = 1; k < path.points.size(); ++k)
            EXPECT_NE(path.points[k - 1], path.points[k]) << "level " << level.level;
        // A closed path leaves out the return to its start; the flag alone says that the last
        // point joins the first.
        if (path.closed) {
            EXPECT_NE(path.points.front(), path.points.back());
        }
    }
}

// Levels -----------------------------------------------------------------------------------

struct LevelCase {
    const char* name;
    double zmin, zmax;
    // A target for the number of levels, not a promise: asking for 7 between 1000 and 1001 gives
    // 6.
    int count;
    LevelUse use;
    std::vector<double> expected;
};

class AutoLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(AutoLevels, AreNiceValuesOverTheRange) {
    const LevelCase& c = GetParam();
    const std::vector<double> levels = auto_levels(c.zmin, c.zmax, c.count, c.use);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(levels.size(), c.expected.size());
    for (std::size_t k = 0; k < levels.size(); ++k)
        EXPECT_NEAR(levels[k], c.expected[k], 1e-9) << "level " << k;
}

// Multiplies instead of adding up the step, so rounding errors do not pile up over a long list.
std::vector<double> steps(double first, double step, int n) {
    std::vector<double> v;
    for (int k = 0; k < n; ++k)
        v.push_back(first + k * step);
    return v;
}

// Lines use only levels strictly inside the range, so -1 to 1 starts at -0.75. Filled levels must
// cover the range and may run past it: from 0.2 in steps of 0.04 the last is 0.96, above 0.93.
// Around 1000 the steps count from 1000 and not from zero, as 1000.15 is no multiple of 0.15. A
// constant grid gets its value ± 1 % when filled, or ± 0.01 around zero, and limits that are not
// finite give no levels.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoLevels,
    testing::Values(
        LevelCase{"unit_lines", -1, 1, 7, LevelUse::lines, steps(-0.75, 0.25, 7)},
        LevelCase{"falling_ends", 1, -1, 7, LevelUse::lines, steps(-0.75, 0.25, 7)},
        LevelCase{"unit_filled", -1, 1, 20, LevelUse::filled, steps(-1, 0.1, 21)},
        LevelCase{"step_of_four_tenths", 0, 3, 7, LevelUse::lines, steps(0.4, 0.4, 7)},
        LevelCase{"filled_past_the_top", 0.2, 0.93, 20, LevelUse::filled, steps(0.2, 0.04, 20)},
        LevelCase{"negative", -7.3, -2.1, 7, LevelUse::lines, steps(-7.2, 0.8, 7)},
        LevelCase{"far_from_zero", 1000, 1001, 7, LevelUse::lines, steps(1000.15, 0.15, 6)},
        LevelCase{"constant_lines", 5, 5, 7, LevelUse::lines, {5}},
        LevelCase{"constant_filled", 5, 5, 20, LevelUse::filled, {4.95, 5, 5.05}},
        LevelCase{"zero_filled", 0, 0, 20, LevelUse::filled, {-0.01, 0, 0.01}},
        LevelCase{"not_finite", 0, INFINITY, 7, LevelUse::lines, {}},
        LevelCase{"not_a_number", NAN, 1, 20, LevelUse::filled, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines ------------------------------------------------------------------------------------

TEST(ContourLines, APeakGivesOneClosedCounterClockwiseRingPerLevel) {
    const Sampled s = sample([](double x, double y) { return std::exp(-(x * x + y * y)); },
                             linspace(-2, 2, 41), linspace(-2, 2, 41));
    // Given out of order, so that a result sorted by level would fail the last check.
    const double levels[] = {0.75, 0.25, 0.5};
    const auto lines = contour_lines(s.view(), levels);
    ASSERT_EQ(lines.size(), 3u);
    for (const ContourLevel& level : lines) {
        ASSERT_EQ(level.paths.size(), 1u) << "level " << level.level;
        const auto& ring = level.paths[0];
        EXPECT_TRUE(ring.closed);
        // Solves exp(-r²) = level for r: the level 0.5 gives a ring of radius about 0.833.
        const double radius = std::sqrt(-std::log(level.level));
        for (QPointF p : ring.points)
            EXPECT_NEAR(std::hypot(p.x(), p.y()), radius, 0.01) << "level " << level.level;
        // Higher ground (the inside) on the left: counter-clockwise.
        QPainterPath path;
        path.addPolygon(QPolygonF(QVector<QPointF>(ring.points.begin(), ring.points.end())));
        // The sign checks the direction and the size checks the shape. A clockwise ring would give
        // a negative area.
        EXPECT_NEAR(signed_area(path), M_PI * radius * radius, 0.02);
        expect_no_repeated_points(level);
    }
    EXPECT_EQ(lines[0].level, 0.75);  // in the order asked for
}

// Rising and falling samples describe the same surface, since z is computed from the coordinates;
// only the storage order changes.
struct PlaneCase {
    const char* name;
    std::vector<double> x, y;
};

class PlaneLines : public testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneLines, AreOpenStraightAndEndOnTheBorder) {
    const Sampled s =
        sample([](double x, double y) { return x + 2 * y; }, GetParam().x, GetParam().y);
    // Over the unit square x + 2y runs from 0 to 3, so the first three levels cross it and 5
    // misses it.
    const double levels[] = {0.5, 1.3, 2.05, 5.0};
    const auto lines = contour_lines(s.view(), levels);
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(lines[k].paths.size(), 1u) << "level " << levels[k];
        const auto& path = lines[k].paths[0];
        EXPECT_FALSE(path.closed);
        EXPECT_TRUE(on_border(path.points.front(), s));
        EXPECT_TRUE(on_border(path.points.back(), s));
        // Interpolating along cell sides is exact for a plane, which is why the tolerance covers
        // nothing but rounding.
        for (QPointF p : path.points)
            EXPECT_NEAR(p.x() + 2 * p.y(), levels[k], 1e-12);
        expect_no_repeated_points(lines[k]);
    }
    // A level without any line still has its entry in the result, so indices keep matching the
    // levels asked for.
    EXPECT_TRUE(lines[3].paths.empty());  // above the whole grid
}

INSTANTIATE_TEST_SUITE_P(
    Samples, PlaneLines,
    testing::Values(PlaneCase{"rising", linspace(0, 1, 11), linspace(0, 1, 13)},
                    PlaneCase{"falling_x", linspace(1, 0, 11), linspace(0, 1, 13)},
                    PlaneCase{"falling_both", linspace(1, 0, 9), linspace(1, 0, 7)}),
    [](const auto& info) { return std::string(info.param.name); });

// A case expecting no paths never calls its on_line function, because the loop over the paths does
// not run.
struct ExactCase {
    const char* name;
    std::function<double(double, double)> f;
    double level;
    std::size_t paths;
    std::size_t points_per_path;
    std::function<bool(QPointF)> on_line;
};

class LevelOnGridValues : public testing::TestWithParam<ExactCase> {};

TEST_P(LevelOnGridValues, GivesNoJunkAndNoGaps) {
    const ExactCase& c = GetParam();
    // A 5 × 5 grid with whole coordinates. Heights equal the level exactly at some grid points,
    // and the cases may compare positions with ==.
    const Sampled s = sample(c.f, linspace(0, 4, 5), linspace(0, 4, 5));
    const double levels[] = {c.level};
    const auto lines = contour_lines(s.view(), levels);
    ASSERT_EQ(lines[0].paths.size(), c.paths);
    for (const auto& path : lines[0].paths) {
        EXPECT_EQ(path.points.size(), c.points_per_path);
        for (QPointF p : path.points)
            EXPECT_TRUE(c.on_line(p)) << p.x() << ", " << p.y();
    }
    expect_no_repeated_points(lines[0]);
}

// The diagonal passes through 5 grid points and must list each one once, though several cells meet
// there. A corner that merely touches the level must give no path, not a line of zero length.
// Along the ridge the cells on both sides could each report the same line, and it must appear only
// once.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelOnGridValues,
    testing::Values(
        ExactCase{"diagonal_through_points", [](double x, double y) { return x + y; }, 4, 1, 5,
                  [](QPointF p) { return p.x() + p.y() == 4; }},
        ExactCase{"column_of_points", [](double x, double) { return x; }, 2, 1, 5,
                  [](QPointF p) { return p.x() == 2; }},
        ExactCase{"minimum_in_a_corner", [](double x, double y) { return x + y; }, 0, 0, 0,
                  [](QPointF) { return false; }},
        ExactCase{"maximum_in_a_corner", [](double x, double y) { return x + y; }, 8, 0, 0,
                  [](QPointF) { return false; }},
        // The surface touches the level along a whole column from below: one line, once.
        ExactCase{"ridge", [](double x, double) { return -std::abs(x - 2); }, 0, 1, 5,
                  [](QPointF p) { return p.x() == 2; }},
        ExactCase{"ridge_on_the_border", [](double x, double) { return -x; }, 0, 1, 5,
                  [](QPointF p) { return p.x() == 0; }}),
    [](const auto& info) { return std::string(info.param.name); });

// The two corners are listed by x and then y, the order in which the test sorts what it finds.
struct SaddleCase {
    const char* name;
    double level;
    // The corners each segment cuts off: (1, 0) and (0, 1) hold 0, (0, 0) and (1, 1) hold 1.
    QPointF cut_a, cut_b;
};

class SaddleCell : public testing::TestWithParam<SaddleCase> {};

TEST_P(SaddleCell, IsDecidedByTheMeanOfItsCorners) {
    const SaddleCase& c = GetParam();
    const std::vector<double> x{0, 1}, y{0, 1}, z{1, 0, 0, 1};  // z(0,0)=1, z(1,0)=0, ...
    const double levels[] = {c.level};
    // The four corners average 0.5. If the level is at or below that, the high corners are joined
    // through the middle and the segments cut off the low ones; above it, the high corners are cut
    // off.
    const auto lines = contour_lines({x, y, z}, levels);
    ASSERT_EQ(lines[0].paths.size(), 2u);
    std::vector<QPointF> cut;
    for (const auto& path : lines[0].paths) {
        ASSERT_EQ(path.points.size(), 2u);
        EXPECT_FALSE(path.closed);
        const QPointF a = path.points[0];
        const QPointF b = path.points[1];
        // Each segment cuts off one corner: its ends lie on the two sides that meet there.
        const auto on_side = [](double v) { return v == 0 || v == 1; };
        // Each segment's first end must lie on exactly one kind of side, vertical or horizontal; a
        // point at a cell corner would be on both.
        ASSERT_TRUE(on_side(a.x()) != on_side(a.y()));
        // Takes x from the end on a vertical side and y from the end on a horizontal one. At level
        // 0.4 the ends (0.6, 0) and (1, 0.4) give the corner (1, 0).
        const QPointF corner(on_side(a.x()) ? a.x() : b.x(), on_side(a.y()) ? a.y() : b.y());
        cut.push_back(corner);
        // Heights above the level lie on the left: a corner cut off above it is on the left.
        const QPointF d = b - a;
        const QPointF r = corner - a;
        // Corners with equal coordinates hold the height 1, the other two hold 0.
        const double corner_z = corner.x() == corner.y() ? 1 : 0;
        // The cross product is positive when the corner lies to the left of the direction from a
        // to b, which must be the case exactly for a high corner.
        EXPECT_EQ(d.x() * r.y() - d.y() * r.x() > 0, corner_z >= c.level);
    }
    // The order in which the two paths are returned is not part of the expectation, so the corners
    // are sorted before comparing.
    std::sort(cut.begin(), cut.end(), [](QPointF p, QPointF q) {
        return std::pair(p.x(), p.y()) < std::pair(q.x(), q.y());
    });
    EXPECT_EQ(cut[0], c.cut_a);
    EXPECT_EQ(cut[1], c.cut_b);
}

INSTANTIATE_TEST_SUITE_P(Levels, SaddleCell,
                         testing::Values(SaddleCase{"below_the_mean", 0.4, {0, 1}, {1, 0}},
                                         SaddleCase{"at_the_mean", 0.5, {0, 1}, {1, 0}},
                                         SaddleCase{"above_the_mean", 0.6, {0, 0}, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContourLines, SaddleSurfaceGivesTwoBranchesPerLevelAndCrossingDiagonalsAtZero) {
    // With 21 samples from -1 to 1 the spacing is 0.1 and the saddle point (0, 0) is itself a grid
    // point.
    const Sampled s = sample([](double x, double y) { return x * x - y * y; }, linspace(-1, 1, 21),
                             linspace(-1, 1, 21));
    const double levels[] = {0.1, -0.1, 0};
    const auto lines = contour_lines(s.view(), levels);
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(lines[k].paths.size(), 2u) << "level " << levels[k];
        // At 0.1 the branches open to the left and right and never reach x = 0; at -0.1 they open
        // up and down and never reach y = 0.
        for (const auto& path : lines[k].paths) {
            EXPECT_FALSE(path.closed);
            EXPECT_TRUE(on_border(path.points.front(), s));
            EXPECT_TRUE(on_border(path.points.back(), s));
            // Each branch stays on one side of the saddle.
            const bool right =
                levels[k] > 0 ? path.points.front().x() > 0 : path.points.front().y() > 0;
            for (QPointF p : path.points)
                EXPECT_EQ(levels[k] > 0 ? p.x() > 0 : p.y() > 0, right);
        }
        expect_no_repeated_points(lines[k]);
    }
    // At the saddle's own height the two diagonals run through grid points and meet in the
    // middle: four arms from the centre to the corners.
    ASSERT_EQ(lines[2].paths.size(), 4u);
    for (const auto& path : lines[2].paths) {
        // From the centre to a corner there are 10 steps of 0.1, hence 11 grid points.
        EXPECT_EQ(path.points.size(), 11u);
        for (QPointF p : path.points)
            EXPECT_NEAR(std::abs(p.x()), std::abs(p.y()), 1e-12);
        // An arm may run either way, so the centre is accepted at either end and the other end is
        // checked against the corner.
        const bool starts_in_centre = path.points.front() == QPointF(0, 0);
        const QPointF end = starts_in_centre ? path.points.back() : path.points.front();
        EXPECT_TRUE(starts_in_centre || path.points.back() == QPointF(0, 0));
        EXPECT_NEAR(std::abs(end.x()), 1, 1e-12);
    }
    expect_no_repeated_points(lines[2]);
}

TEST(ContourLines, UnusableGridsAndMissingValues) {
    // Three by two samples need six heights. With only three the grid is unusable, and the result
    // is an entry without paths.
    const std::vector<double> x{0, 1, 2}, y{0, 1}, short_z{1, 2, 3};
    const double levels[] = {1.5};
    EXPECT_TRUE(contour_lines({x, y, short_z}, levels)[0].paths.empty());
    // A single row of samples encloses no cell, so there is nothing to draw a line through.
    const std::vector<double> one_row_x{0, 1}, one_row_y{0}, one_row_z{0, 1};
    EXPECT_TRUE(contour_lines({one_row_x, one_row_y, one_row_z}, levels)[0].paths.empty());
    // A missing value hides its cells only: the other cell of the row still has its line.
    const std::vector<double> z{0, 1, NAN, 3, 2, 3};
    // The left cell has the heights 0 and 1 below, 3 and 2 above, so its line runs from (0, 0.5)
    // to (1, 0.5). The cell on the right touches the NaN and must stay empty.
    const auto lines = contour_lines({x, y, z}, levels);
    ASSERT_EQ(lines[0].paths.size(), 1u);
    for (QPointF p : lines[0].paths[0].points)
        EXPECT_LE(p.x(), 1);
}

// Filled bands -----------------------------------------------------------------------------

double band_area(const figure::detail::FilledBand& band) {
    // Holes run against their outer border and are already subtracted in the signed sum; the
    // absolute value only removes the band's overall orientation.
    return std::abs(signed_area(band.path));
}

struct AreaCase {
    const char* name;
    std::function<double(double, double)> f;
    std::vector<double> x, y;
};

// Runs two checks on each function: the areas of the bands add up to the domain, and random points
// each fall into one band. The second is needed because a gap and an overlap of equal size would
// cancel out in the sum.
class FilledBands : public testing::TestWithParam<AreaCase> {};

TEST_P(FilledBands, CoverTheDomainOnceWithoutOverlap) {
    const AreaCase& c = GetParam();
    const Sampled s = sample(c.f, c.x, c.y);
    const auto [lo, hi] = std::minmax_element(s.z.begin(), s.z.end());
    const std::vector<double> levels = auto_levels(*lo, *hi, 20, LevelUse::filled);
    const auto bands = filled_contours(s.view(), levels);
    // There is one band between each pair of neighbouring levels, including bands that turn out
    // empty.
    ASSERT_EQ(bands.size(), levels.size() - 1);

    // The absolute value allows for samples that fall along x or y.
    const double domain = std::abs((c.x.back() - c.x.front()) * (c.y.back() - c.y.front()));
    double total = 0;
    int sign = 0;
    for (const auto& band : bands) {
        const double a = signed_area(band.path);
        total += std::abs(a);
        // One orientation for every band: outer borders one way, holes the other.
        if (std::abs(a) > 1e-12) {
            // Empty bands have no orientation and are skipped above; the first band with an area
            // sets the sign that the others must match.
            const int this_sign = a > 0 ? 1 : -1;
            EXPECT_TRUE(sign == 0 || sign == this_sign) << "band " << band.lower;
            sign = this_sign;
        }
    }
    EXPECT_NEAR(total, domain, 1e-9 * domain);

    // Every point of the domain lies in exactly one band.
    std::mt19937 random(7);
    // The distribution requires its lower limit first, so the ends are put in order for falling
    // samples. The fixed seed makes a failing point come up again on the next run.
    std::uniform_real_distribution<double> ux(std::min(c.x.front(), c.x.back()),
                                              std::max(c.x.front(), c.x.back()));
    std::uniform_real_distribution<double> uy(std::min(c.y.front(), c.y.back()),
                                              std::max(c.y.front(), c.y.back()));
    for (int n = 0; n < 300; ++n) {
        const QPointF p(ux(random), uy(random));
        int containing = 0;
        // Adds one for each band that holds the point: 0 would mean a gap and 2 an overlap.
        for (const auto& band : bands)
            containing += band.path.contains(p);
        EXPECT_EQ(containing, 1) << p.x() << ", " << p.y();
    }
}

// The term in 3xy varies faster the further a point lies from the axes, so one grid holds both
// gentle and steep parts.
double bumpy(double x, double y) {
    return std::sin(x) * std::cos(y) + 0.3 * std::sin(3 * x * y) + 0.2 * x;
}

// Pseudo-random whole numbers from 0 to 4.
double whole_number_noise(double x, double y) {
    // The height depends on the coordinates alone, so a test can compute it again for any grid
    // point. The next line takes the remainder of dividing by 5: 17 gives 17 - 15 = 2.
    const double r = std::floor(std::abs(std::sin(x * 12.9898 + y * 78.233)) * 43758.5453);
    return r - 5 * std::floor(r / 5);
}

// The ring valley rises and falls with the distance from the centre, so one band can appear as
// several nested rings with holes, while the falling samples check that orientation does not
// depend on storage order.
INSTANTIATE_TEST_SUITE_P(
    Functions, FilledBands,
    testing::Values(
        AreaCase{"bumpy", bumpy, linspace(-3, 3, 60), linspace(-2, 2.5, 50)},
        AreaCase{"bumpy_falling_samples", bumpy, linspace(3, -3, 45), linspace(2.5, -2, 40)},
        AreaCase{"saddle", [](double x, double y) { return x * x - y * y; }, linspace(-1, 1, 21),
                 linspace(-1, 1, 21)},
        // Whole-number heights with levels through them: ties at grid points, ridges and
        // saddles whose mean equals a level, everywhere.
        AreaCase{"noisy_whole_numbers", whole_number_noise, linspace(0, 23, 24),
                 linspace(0, 17, 18)},
        AreaCase{"ring_valley", [](double x, double y) { return std::cos(std::hypot(x, y)); },
                 linspace(-6, 6, 49), linspace(-6, 6, 49)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContourLines, WholeNumberNoiseAtWholeNumberLevelsEndsOnlyOnTheBorderOrAtTies) {
    const Sampled s = sample(whole_number_noise, linspace(0, 23, 24), linspace(0, 17, 18));
    // Whole-number levels on whole-number heights make the level pass through many grid points.
    const double levels[] = {1, 2, 3};
    const auto lines = contour_lines(s.view(), levels);
    for (const ContourLevel& level : lines) {
        EXPECT_FALSE(level.paths.empty());
        expect_no_repeated_points(level);
        for (const auto& path : level.paths) {
            // A closed path has no loose ends to examine.
            if (path.closed)
                continue;
            for (QPointF end : {path.points.front(), path.points.back()}) {
                // Grid points sit at whole coordinates here.
                const bool at_tie = end.x() == std::round(end.x()) &&
                                    end.y() == std::round(end.y()) &&
                                    whole_number_noise(end.x(), end.y()) == level.level;
                // Inside the grid an open line may stop only at a grid point whose height equals
                // the level, where several lines can meet.
                EXPECT_TRUE(on_border(end, s) || at_tie) << end.x() << ", " << end.y();
            }
        }
    }
}

TEST(FilledContours, APlaneIsSplitExactlyWhereItsValuesCrossTheLevels) {
    // Marching squares is exact on a plane, so each point's band follows from its value.
    const Sampled s = sample([](double x, double y) { return x + 2 * y; }, linspace(1, -1, 17),
                             linspace(-1, 1, 12));
    // The values on this square run from -3 to 3, the same as the outer levels, so each random
    // point belongs to some band.
    const std::vector<double> levels{-3, -1.7, -0.2, 0.35, 1.1, 3};
    const auto bands = filled_contours(s.view(), levels);
    ASSERT_EQ(bands.size(), 5u);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int n = 0; n < 400; ++n) {
        const QPointF p(u(random), u(random));
        const double z = p.x() + 2 * p.y();
        // Tests each point against all the bands, so it must be found in its own band and be
        // absent from the others.
        for (const auto& band : bands)
            EXPECT_EQ(band.path.contains(p), z >= band.lower && z < band.upper)
                << p.x() << ", " << p.y() << " in [" << band.lower << ", " << band.upper << ")";
    }
}

TEST(FilledContours, LevelsThroughGridPointsGiveTheExactAreas) {
    // z = x + y on integer points, with every level running through grid points: the band
    // k <= x + y < k + 1 of the square [0, 5]² has a known area.
    const Sampled s =
        sample([](double x, double y) { return x + y; }, linspace(0, 5, 6), linspace(0, 5, 6));
    const std::vector<double> levels = steps(0, 1, 11);
    const auto bands = filled_contours(s.view(), levels);
    ASSERT_EQ(bands.size(), 10u);
    // Area of the part of the square where x + y < t: a triangle of t² / 2 up to the diagonal,
    // then the whole square less the triangle still missing. The band from 5 to 6 gets 17 - 12.5 =
    // 4.5, as does the band from 4 to 5.
    const auto below = [](double t) { return t <= 5 ? t * t / 2 : 25 - (10 - t) * (10 - t) / 2; };
    for (const auto& band : bands)
        EXPECT_NEAR(band_area(band), below(band.upper) - below(band.lower), 1e-12)
            << "band " << band.lower;
}

TEST(FilledContours, ARidgeTouchingALevelAndTheLastBandKeepsItsTop) {
    // -|x - 2| touches 0 along the column x = 2 only; the last band includes its top value.
    const Sampled s = sample([](double x, double) { return -std::abs(x - 2); }, linspace(0, 4, 5),
                             linspace(0, 3, 4));
    const std::vector<double> levels{-2, -1, 0};
    const auto bands = filled_contours(s.view(), levels);
    ASSERT_EQ(bands.size(), 2u);
    // The lower band is split in two: the strips 0 to 1 and 3 to 4 along x, each 3 high, together
    // cover 6.
    EXPECT_NEAR(band_area(bands[0]), 2 * 3, 1e-12);  // 1 <= |x - 2| <= 2
    EXPECT_NEAR(band_area(bands[1]), 2 * 3, 1e-12);  // |x - 2| <= 1
    EXPECT_TRUE(bands[1].path.contains(QPointF(2, 1.5)));
}

TEST(FilledContours, AConstantGridIsOneBand) {
    const Sampled s =
        sample([](double, double) { return 5.0; }, linspace(0, 2, 4), linspace(0, 1, 3));
    // Gives 4.95, 5 and 5.05. The value 5 sits on the shared level, and since a band includes its
    // lower limit, the whole grid goes to the second band and the first stays empty.
    const std::vector<double> levels = auto_levels(5, 5, 20, LevelUse::filled);
    const auto bands = filled_contours(s.view(), levels);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_TRUE(bands[0].path.isEmpty());
    EXPECT_NEAR(band_area(bands[1]), 2, 1e-12);
    EXPECT_EQ(bands[1].lower, 5);

    // The same grid exactly at the top level.
    const std::vector<double> top{4, 5};
    // The last band also includes its upper limit; otherwise a grid lying exactly at the top level
    // would vanish.
    const auto at_top = filled_contours(s.view(), top);
    ASSERT_EQ(at_top.size(), 1u);
    EXPECT_NEAR(band_area(at_top[0]), 2, 1e-12);
}

TEST(FilledContours, LevelsAreSortedAndValuesOutsideThemAreInNoBand) {
    const Sampled s =
        sample([](double x, double) { return x; }, linspace(0, 10, 11), linspace(0, 1, 2));
    // NaN and the repeated 4 are dropped and the rest is sorted, leaving 2, 4 and 6 and so two
    // bands. Each is 2 wide and 1 high; the parts of the grid below 2 and above 6 belong to
    // neither.
    const std::vector<double> levels{6, 2, NAN, 4, 4};
    const auto bands = filled_contours(s.view(), levels);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].lower, 2);
    EXPECT_EQ(bands[0].upper, 4);
    EXPECT_EQ(bands[1].upper, 6);
    EXPECT_NEAR(band_area(bands[0]), 2, 1e-12);
    EXPECT_NEAR(band_area(bands[1]), 2, 1e-12);
    // A single level has no partner to bound a band, so the result is empty.
    EXPECT_TRUE(filled_contours(s.view(), std::vector<double>{1}).empty());
}

TEST(SignedArea, CountsHolesAgainstTheirOuterBorder) {
    QPainterPath path;
    path.addPolygon(QPolygonF({{0, 0}, {4, 0}, {4, 3}, {0, 3}}));  // counter-clockwise, y up
    path.closeSubpath();
    EXPECT_DOUBLE_EQ(signed_area(path), 12);
    // The hole covers an area of 1 in the opposite direction, so it lowers the total from 12 to
    // 11; with the same direction the sum would be 13.
    path.addPolygon(QPolygonF({{1, 1}, {1, 2}, {2, 2}, {2, 1}}));  // clockwise hole
    path.closeSubpath();
    EXPECT_DOUBLE_EQ(signed_area(path), 11);
    EXPECT_DOUBLE_EQ(signed_area(QPainterPath()), 0);
}

}  // namespace

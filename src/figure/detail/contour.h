#pragma once
#include <QPainterPath>
#include <QPointF>
#include <span>
#include <vector>

// Contouring of a function sampled on a rectangular grid: automatic levels, contour lines and
// filled bands between levels, all by marching squares with linear interpolation along cell
// edges. A cell whose corners lie on both sides of a level at opposite corners (a saddle) is
// decided by the mean of its four corners: at or above the level, the corners above are
// joined through the cell's middle. Lines and filled bands decide saddles alike, so a band's
// border is exactly the contour line of its level.
namespace figure::detail {

// Samples z(x[j], y[i]) = z[i * x.size() + j]: `x` gives the columns, `y` the rows. Either may
// run in increasing or decreasing order. Grids smaller than 2 × 2, or whose z does not have
// rows × columns values, have no contours.
struct GridView {
    std::span<const double> x;
    std::span<const double> y;
    std::span<const double> z;
};

enum class LevelUse { lines, filled };

// Levels at nice values (multiples of 1, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 × 10^n) for about
// `target_count` contour lines or bands over data from `zmin` to `zmax`, chosen as common
// plotting tools do for a requested number of levels. For lines, only the levels strictly
// inside (zmin, zmax) are kept, and zmin alone when none is. For filled bands the levels cover
// [zmin, zmax] with one level at or beyond each end. Equal ends are widened to a small range
// around the value (see nonsingular_range). Non-finite ends give no levels.
std::vector<double> auto_levels(double zmin, double zmax, int target_count, LevelUse use);

// One connected contour line. A closed one does not repeat its first point; an open one ends
// on the border of the grid (or where it meets another line of the same level at a grid point
// whose value equals the level exactly). Walking along a line, the heights above the level
// lie on the left in (column, row) index space.
struct ContourPath {
    std::vector<QPointF> points;
    bool closed = false;
};

struct ContourLevel {
    double level;
    std::vector<ContourPath> paths;
};

// The contour lines of each level, in the order of `levels`. Cells with a non-finite corner
// have no lines. Where the surface touches a level along a whole cell side, that side is one
// line, drawn once.
std::vector<ContourLevel> contour_lines(const GridView& grid, std::span<const double> levels);

// The region where lower <= z < upper (for the last band: lower <= z <= upper), as polygons
// with holes in one path. Its loops never cross, so the path fills the same with
// Qt::OddEvenFill (the rule it is given) or Qt::WindingFill: outer borders run
// counter-clockwise and holes clockwise in (column, row) index space. An empty band has an
// empty path.
struct FilledBand {
    double lower;
    double upper;
    QPainterPath path;
};

// The bands between consecutive levels (sorted increasingly; repeated and non-finite levels
// are dropped), one per pair, computed exactly cell by cell and joined into whole polygons.
// Bands do not overlap and leave no gaps: together they cover the part of the grid whose
// values lie within the levels. A missing height (NaN) counts as lower than every level, an
// infinite one as beyond every level on its side.
std::vector<FilledBand> filled_contours(const GridView& grid, std::span<const double> levels);

// Signed area of the path's closed subpaths (shoelace formula): positive for counter-clockwise
// loops in a y-up frame. The filled area of a band's path in absolute value.
double signed_area(const QPainterPath& path);

}  // namespace figure::detail

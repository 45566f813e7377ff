/*
 * Checks the 3D plot projection by its geometric properties rather than by stored matrices.
 * Parameterised suites build a projection from a data box and a view, project points of that box,
 * and compare signs, order, extents or ratios on the screen. Their case tables carry the view and
 * the expected result, so a new view needs only a new row. The remaining tests fix the direction
 * conventions for axes, roll and zoom, then exercise the matrix helpers without a projection
 * object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "figure/projection3d.h"

namespace {

using namespace figure::proj3d;

// The centre is (0, 3, 0), off the origin in y, and the sides are 10, 10 and 2. A projection that
// aims at the data origin instead of the box centre therefore fails.
const DataBox BOX{-5, 5, -2, 8, -1, 1};

Vec3 centre_of(const DataBox& b) {
    return {(b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2, (b.zmin + b.zmax) / 2};
}

// t is not clamped: 0 gives a, 1 gives b, and a negative t continues the line past a on the side
// away from b.
Vec3 lerp(Vec3 a, Vec3 b, double t) {
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// The tolerance is absolute and applies to each element separately, so it has to suit the largest
// entries compared.
void expect_near(const Mat4& a, const Mat4& b, double tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

struct ViewCase {
    const char* name;
    // The angles are degrees in the order elevation, azimuth, roll; empty braces take the defaults
    // of the type.
    ViewAngles view;
    ProjectionKind kind;
};

class AnyView : public testing::TestWithParam<ViewCase> {};

TEST_P(AnyView, TheViewAxisProjectsToTheScreenCentre) {
    const Projection p(BOX, GetParam().view, 1.0, GetParam().kind);
    const Vec3 centre = centre_of(BOX);
    // The points are mixed in data coordinates, which works because scaling the box to the world
    // keeps straight lines straight. t = 1 is left out: a perspective division has no result at
    // the eye itself. The value -0.5 tests a point behind the centre.
    for (double t : {0.0, 0.3, 0.7, -0.5}) {
        const Vec3 s = p.project(lerp(centre, p.eye(), t));
        EXPECT_NEAR(s.x, 0, 1e-12) << "t = " << t;
        EXPECT_NEAR(s.y, 0, 1e-12) << "t = " << t;
    }
}

TEST_P(AnyView, DepthGrowsAwayFromTheEye) {
    const Projection p(BOX, GetParam().view, 1.0, GetParam().kind);
    const Vec3 centre = centre_of(BOX);
    // Along the line of sight from near the eye to beyond the box.
    double previous = -INFINITY;
    // t falls from 0.9 near the eye through 0 at the centre to negative values beyond it, so every
    // step moves away from the viewer. Reordering the values would break the strict comparison
    // with the previous depth.
    for (double t : {0.9, 0.5, 0.1, 0.0, -0.3, -0.6}) {
        const double depth = p.project(lerp(centre, p.eye(), t)).z;
        EXPECT_GT(depth, previous) << "t = " << t;
        previous = depth;
    }
}

TEST_P(AnyView, TheMatrixIsTheProjectionAndTheBoxFitsTheScreenLimits) {
    const Projection p(BOX, GetParam().view, 1.0, GetParam().kind);
    // A corner is off the line of sight in general, so it tests the matrix where x and y are not
    // simply zero.
    const Vec3 corner{BOX.xmax, BOX.ymin, BOX.zmax};
    const Vec3 a = p.project(corner);
    const Vec3 b = transform(p.matrix(), corner);
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    const auto bounds = p.projected_bounds();
    const auto limits = Projection::screen_limits();
    // The near corners of a perspective view may stick out by a few per cent.
    const double slack = GetParam().kind == ProjectionKind::perspective ? 1.12 : 1.0;
    // Multiplying by the slack widens the range only while the lower limits are negative and the
    // upper ones positive.
    EXPECT_GE(bounds[0], limits[0] * slack);
    EXPECT_LE(bounds[1], limits[1] * slack + 0.01);
    EXPECT_GE(bounds[2], limits[2] * slack);
    EXPECT_LE(bounds[3], limits[3] * slack + 0.01);
    // Without a minimum width, a projection that collapses the box to a point would pass the limit
    // checks.
    EXPECT_GT(bounds[1] - bounds[0], 0.05);
}

// The lambda makes each name the suffix of a test name, so names must be unique in the table and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Views, AnyView,
    testing::Values(ViewCase{"default", {}, ProjectionKind::perspective},
                    ViewCase{"surface_view", {25, 45, 0}, ProjectionKind::perspective},
                    ViewCase{"from_below", {-40, 200, 0}, ProjectionKind::perspective},
                    ViewCase{"rolled", {10, 100, 30}, ProjectionKind::perspective},
                    ViewCase{"upside_down", {120, 10, 0}, ProjectionKind::perspective},
                    ViewCase{"ortho_default", {}, ProjectionKind::orthographic},
                    ViewCase{"ortho_side", {0, 0, 0}, ProjectionKind::orthographic},
                    ViewCase{"ortho_steep", {80, -135, 0}, ProjectionKind::orthographic}),
    [](const auto& info) { return std::string(info.param.name); });

struct PaneCase {
    const char* name;
    ViewAngles view;
    // True for an axis means that the pane behind the data stands at the maximum, which happens
    // when the eye is on the minimum side. Each entry is thus the opposite of the same bit in
    // nearest_corner: {true, true, false} goes with 4, where only the z bit is set.
    std::array<bool, 3> back_at_max;
    int nearest_corner;  // bit 0: x at max, bit 1: y at max, bit 2: z at max
};

class Panes : public testing::TestWithParam<PaneCase> {};

TEST_P(Panes, BackPanesAndTheNearestCornerFollowTheView) {
    const PaneCase& c = GetParam();
    for (ProjectionKind kind : {ProjectionKind::perspective, ProjectionKind::orthographic}) {
        const Projection p(BOX, c.view, 1.0, kind);
        EXPECT_EQ(p.back_panes_at_max(), c.back_at_max);
        // The index of each corner must follow the bit code of nearest_corner, or the comparisons
        // below lose their meaning.
        const auto corners = p.corners();
        int nearest = 0;
        int farthest = 0;
        // Corner 0 is the starting candidate for both searches, so the loop begins at 1. Smaller z
        // means nearer to the eye.
        for (int i = 1; i < 8; ++i) {
            if (p.project(corners[i]).z < p.project(corners[nearest]).z)
                nearest = i;
            if (p.project(corners[i]).z > p.project(corners[farthest]).z)
                farthest = i;
        }
        EXPECT_EQ(nearest, c.nearest_corner);
        // Subtracting from 7 flips all three bits and gives the diagonally opposite corner: 7 - 5
        // = 2, which is x min, y max, z min.
        EXPECT_EQ(farthest, 7 - c.nearest_corner);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Views, Panes,
    testing::Values(PaneCase{"plus_octant", {25, 45, 0}, {false, false, false}, 7},
                    PaneCase{"opposite_azimuth", {25, 225, 0}, {true, true, false}, 4},
                    PaneCase{"from_below", {-25, 45, 0}, {false, false, true}, 3},
                    PaneCase{"minus_x_plus_y", {25, 135, 0}, {true, false, false}, 6},
                    PaneCase{"default_view", {30, -60, 0}, {false, true, false}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Projection3D, ZIsUpAndYRunsRightWhenLookingFromPlusX) {
    const Projection p(BOX, {0, 0, 0}, 1.0, ProjectionKind::orthographic);
    const Vec3 c = centre_of(BOX);
    // Screen y grows upwards, so the top of the box has a positive y.
    EXPECT_GT(p.project({c.x, c.y, BOX.zmax}).y, 0.01);
    EXPECT_NEAR(p.project({c.x, c.y, BOX.zmax}).x, 0, 1e-12);
    EXPECT_GT(p.project({c.x, BOX.ymax, c.z}).x, 0.01);
    EXPECT_NEAR(p.project({c.x, BOX.ymax, c.z}).y, 0, 1e-12);
    // Seen from +x, the eye lies beyond the x maximum.
    EXPECT_GT(p.eye().x, BOX.xmax);
    EXPECT_NEAR(p.eye().y, c.y, 1e-9);
    EXPECT_NEAR(p.eye().z, c.z, 1e-9);
}

TEST(Projection3D, PositiveRollTurnsThePictureCounterClockwise) {
    const Projection p(BOX, {0, 0, 90}, 1.0, ProjectionKind::orthographic);
    const Vec3 c = centre_of(BOX);
    const Vec3 top = p.project({c.x, c.y, BOX.zmax});
    // A quarter turn counter-clockwise carries the upward direction to the left, hence a negative
    // x and no height.
    EXPECT_LT(top.x, -0.01);
    EXPECT_NEAR(top.y, 0, 1e-12);
}

struct AspectCase {
    const char* name;
    std::array<double, 3> aspect;
    double roll;
    double expected_width_over_height;
};

class Aspect : public testing::TestWithParam<AspectCase> {};

TEST_P(Aspect, ShowsInTheProjectedExtentsFromTheSide) {
    const AspectCase& c = GetParam();
    // Data ranges of very different sizes: only the aspect decides the shape.
    const DataBox box{0, 10, -1, 1, 0, 100};
    // From +x the width shows the y aspect and the height the z aspect, so {1, 2, 8} gives 2 / 8 =
    // 0.25. A roll of 90 swaps them, turning 4 / 3 into 3 / 4.
    const Projection p(box, {0, 0, c.roll}, 1.0, ProjectionKind::orthographic, c.aspect);
    const auto b = p.projected_bounds();
    EXPECT_NEAR((b[1] - b[0]) / (b[3] - b[2]), c.expected_width_over_height, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Aspects, Aspect,
                         testing::Values(AspectCase{"default", {4, 4, 3}, 0, 4.0 / 3},
                                         AspectCase{"cube", {1, 1, 1}, 0, 1.0},
                                         AspectCase{"tall", {1, 2, 8}, 0, 0.25},
                                         AspectCase{"rolled", {4, 4, 3}, 90, 3.0 / 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Projection3D, PerspectiveShowsTheNearFaceLargerAndZoomScales) {
    const DataBox box{0, 1, 0, 1, 0, 1};
    const auto height_of_face = [&](const Projection& p, double x) {
        return p.project({x, 0.5, 1}).y - p.project({x, 0.5, 0}).y;
    };
    // From +x the face at x = 1 is the near one.
    const Projection persp(box, {0, 0, 0});
    EXPECT_GT(height_of_face(persp, 1), 1.05 * height_of_face(persp, 0));
    const Projection ortho(box, {0, 0, 0}, 1.0, ProjectionKind::orthographic);
    EXPECT_NEAR(height_of_face(ortho, 1), height_of_face(ortho, 0), 1e-12);

    // A parallel projection scales linearly with the zoom, so doubling it doubles the width
    // exactly, up to rounding.
    const Projection zoomed(box, {0, 0, 0}, 2.0, ProjectionKind::orthographic);
    const auto b1 = ortho.projected_bounds();
    const auto b2 = zoomed.projected_bounds();
    EXPECT_NEAR(b2[1] - b2[0], 2 * (b1[1] - b1[0]), 1e-12);
}

TEST(Projection3D, WorldTransformationMapsTheDataBoxOntoTheAspectBox) {
    const Mat4 m = world_transformation({-2, 6, 10, 0, 3, 3}, {4, 4, 3});
    const Vec3 lo = transform(m, {-2, 10, 3});
    const Vec3 hi = transform(m, {6, 0, 3.5});
    EXPECT_DOUBLE_EQ(lo.x, 0);
    EXPECT_DOUBLE_EQ(lo.y, 0);  // a falling y range maps its first value to 0
    EXPECT_DOUBLE_EQ(hi.x, 4);
    EXPECT_DOUBLE_EQ(hi.y, 4);
    // An empty z side counts as one unit around its value.
    EXPECT_DOUBLE_EQ(lo.z, 1.5);
    // The side 3..3 is treated as 2.5..3.5, so 3 lands halfway at 1.5 and 3.5 reaches the full
    // aspect of 3.
    EXPECT_DOUBLE_EQ(hi.z, 3);
}

TEST(Matrices, InverseOfAProductIsTheProductOfInversesReversed) {
    const Mat4 a = multiply(perspective_transformation(1, -10, 10),
                            view_transformation({3, 4, 5}, {0.5, 0.5, 0.4}, {0, 0, 1}, 20));
    const Mat4 b = world_transformation({-3, 7, 2, 5, -1, 9}, {4, 4, 3});
    const auto ab = inverse(multiply(a, b));
    const auto ia = inverse(a);
    const auto ib = inverse(b);
    // This must be an ASSERT: the test has to stop here, since dereferencing an empty optional
    // below is undefined behaviour.
    ASSERT_TRUE(ab && ia && ib);
    expect_near(*ab, multiply(*ib, *ia), 1e-9);
    expect_near(multiply(*ia, a), identity(), 1e-12);
    // Row swaps needed: the perspective matrix has a zero on its diagonal.
    expect_near(multiply(*inverse(perspective_transformation(1, -10, 10)),
                         perspective_transformation(1, -10, 10)),
                identity(), 1e-12);
}

TEST(Matrices, SingularMatricesHaveNoInverse) {
    Mat4 rank3 = identity();
    // Clearing the third diagonal element leaves a row and a column of zeros, so the rank drops to
    // 3.
    rank3[10] = 0;
    EXPECT_FALSE(inverse(rank3).has_value());
    Mat4 dependent_rows = world_transformation({0, 1, 0, 1, 0, 1}, {1, 2, 3});
    // Elements 4 to 7 become twice elements 0 to 3. That makes the determinant zero whether the
    // sixteen values are stored by rows or by columns.
    for (int c = 0; c < 4; ++c)
        dependent_rows[4 + c] = 2 * dependent_rows[c];
    EXPECT_FALSE(inverse(dependent_rows).has_value());
    EXPECT_FALSE(inverse(Mat4{}).has_value());
}

TEST(Matrices, ViewTransformationPutsTheEyeAtTheOriginLookingDownMinusZ) {
    const Vec3 eye{1, 2, 3};
    const Vec3 target{4, -2, 3};
    // An up vector parallel to the sight has a zero cross product with it, so normalising that
    // would give NaN, which fails every EXPECT_NEAR below.
    for (Vec3 up : {Vec3{0, 0, 1}, Vec3{4 - 1, -2 - 2, 0}}) {  // the second lies along the sight
        const Mat4 m = view_transformation(eye, target, up);
        const Vec3 e = transform(m, eye);
        const Vec3 t = transform(m, target);
        EXPECT_NEAR(e.x, 0, 1e-12);
        EXPECT_NEAR(e.y, 0, 1e-12);
        EXPECT_NEAR(e.z, 0, 1e-12);
        EXPECT_NEAR(t.x, 0, 1e-12);
        EXPECT_NEAR(t.y, 0, 1e-12);
        // From eye to target is (3, -4, 0), whose length is 5; the view keeps distances and looks
        // down minus z, hence -5.
        EXPECT_NEAR(t.z, -5, 1e-12);
    }
}

}  // namespace

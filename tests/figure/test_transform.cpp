/*
 * Checks the linear mapping between two coordinate ranges, one interval per axis. The table sends
 * interval ends and inner points forwards and back, including flipped, tiny and huge ranges. Two
 * further tests cover chaining two mappings and a source interval without length.
 */
#include <gtest/gtest.h>

#include "figure/transform.h"

namespace {

using figure::Interval;
using figure::Transform;

struct TransformCase {
    const char* name;
    Interval from_x, from_y, to_x, to_y;
};

class TransformRoundTrip : public testing::TestWithParam<TransformCase> {};

TEST_P(TransformRoundTrip, MapsEndsOntoEndsAndInvertsBack) {
    const TransformCase& c = GetParam();
    const Transform t = Transform::between(c.from_x, c.from_y, c.to_x, c.to_y);
    const QPointF lo = t.map({c.from_x.lo, c.from_y.lo});
    const QPointF hi = t.map({c.from_x.hi, c.from_y.hi});
    // Scaled by the larger target end, so that a target end of 0 still gets a usable tolerance.
    const double tol_x = 1e-12 * std::max(std::abs(c.to_x.lo), std::abs(c.to_x.hi));
    const double tol_y = 1e-12 * std::max(std::abs(c.to_y.lo), std::abs(c.to_y.hi));
    EXPECT_NEAR(lo.x(), c.to_x.lo, tol_x);
    EXPECT_NEAR(lo.y(), c.to_y.lo, tol_y);
    EXPECT_NEAR(hi.x(), c.to_x.hi, tol_x);
    EXPECT_NEAR(hi.y(), c.to_y.hi, tol_y);

    // The y fraction is 1 - fx, so the two axes get different fractions except at 0.5 and a mix-up
    // between them shows. 1.3 lies outside the interval, as does its partner -0.3, because the
    // mapping must extend past its ends.
    for (double fx : {0.0, 0.25, 0.5, 0.9, 1.3}) {
        const QPointF p(c.from_x.lo + fx * c.from_x.span(),
                        c.from_y.lo + (1 - fx) * c.from_y.span());
        const QPointF back = t.inverted_map(t.map(p));
        // An interval may run downwards, as {10, -10} does, hence the absolute value. For
        // tiny_span the x tolerance is 1e-18, less than the spacing of doubles near 1, so x has to
        // come back exactly.
        EXPECT_NEAR(back.x(), p.x(), 1e-9 * std::abs(c.from_x.span()));
        EXPECT_NEAR(back.y(), p.y(), 1e-9 * std::abs(c.from_y.span()));
        const QPointF via_inverse = t.inverted().map(t.map(p));
        EXPECT_NEAR(via_inverse.x(), p.x(), 1e-9 * std::abs(c.from_x.span()));
        EXPECT_NEAR(via_inverse.y(), p.y(), 1e-9 * std::abs(c.from_y.span()));
    }
}

// A target such as {534, 72} turns y over, because pixel rows grow downwards. In huge_span,
// multiplying 5e306 by 480 before dividing by the span would overflow a double.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransformRoundTrip,
    testing::Values(TransformCase{"unit_to_pixels_flipped", {0, 1}, {0, 1}, {100, 720}, {534, 72}},
                    TransformCase{"graph_view", {-11, 11}, {-7.5, 163}, {0, 1}, {0, 1}},
                    TransformCase{"tiny_span", {1, 1 + 1e-9}, {-1e-12, 1e-12}, {0, 800}, {600, 0}},
                    TransformCase{
                        "huge_span", {-1e300, 1e300}, {-2e306, 5e306}, {0, 640}, {480, 0}},
                    TransformCase{"inverted_axis", {10, -10}, {3, 1}, {0, 1}, {0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, ChainEqualsApplyingOneAfterTheOther) {
    const Transform data_to_axes = Transform::between({-11, 11}, {-5, 160}, {0, 1}, {0, 1});
    const Transform axes_to_px = Transform::between({0, 1}, {0, 1}, {100, 720}, {534, 72});
    // The left operand is applied first. Data x = 0 becomes (0 + 11) / 22 = 0.5 of the axes and
    // then 100 + 0.5 · 620 = 410 pixels.
    const Transform chain = data_to_axes.then(axes_to_px);
    for (QPointF p : {QPointF(0, 0), QPointF(-11, -5), QPointF(3.7, 42.0), QPointF(11, 160)}) {
        const QPointF expected = axes_to_px.map(data_to_axes.map(p));
        const QPointF got = chain.map(p);
        EXPECT_NEAR(got.x(), expected.x(), 1e-9);
        EXPECT_NEAR(got.y(), expected.y(), 1e-9);
    }
    // Data x = 0 is the middle of the box; the top of the y range is the top pixel row.
    EXPECT_NEAR(chain.map_x(0), 410, 1e-9);
    EXPECT_NEAR(chain.map_y(160), 72, 1e-9);
}

TEST(Transform, ZeroLengthSourceStaysInvertible) {
    // The x source has no length, so a scale of 100 / 0 is not usable, and a scale of 0 could not
    // be inverted. The point must still come back as x = 2.
    const Transform t = Transform::between({2, 2}, {0, 1}, {0, 100}, {0, 100});
    const QPointF back = t.inverted_map(t.map({2, 0.5}));
    EXPECT_DOUBLE_EQ(back.x(), 2);
    EXPECT_DOUBLE_EQ(back.y(), 0.5);
}

}  // namespace

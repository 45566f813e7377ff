/*
 * Tests the path from a data value to a colour. Normalize scales a value linearly onto 0 to 1,
 * Colormap picks one of 256 table entries for the result, and ScalarMappable joins the two and
 * adds colours for bands between levels. Most expectations name an exact table entry, so a shift
 * by one index shows up. Non-finite input is followed through each stage, because the stages treat
 * it differently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "figure/colormap.h"

namespace {

using figure::Colormap;
using figure::Normalize;
using figure::ScalarMappable;

struct TableRow {
    std::size_t index;
    double r, g, b;  // as published
};

TEST(Viridis, CarriesThePublishedTable) {
    const Colormap& map = Colormap::viridis();
    EXPECT_EQ(map.name(), "viridis");
    ASSERT_EQ(map.size(), 256u);
    // The tolerance of 1e-5 suits QColor's 16-bit channels, whose rounding error is at most about
    // 7.6e-6; channels rounded to 8 bits would miss it.
    for (const TableRow& row :
         {TableRow{0, 0.267004, 0.004874, 0.329415}, TableRow{127, 0.128729, 0.563265, 0.551229},
          TableRow{128, 0.127568, 0.566949, 0.550556},
          TableRow{255, 0.993248, 0.906157, 0.143936}}) {
        const QColor c = map.entry(row.index);
        EXPECT_NEAR(c.redF(), row.r, 1e-5) << "entry " << row.index;
        EXPECT_NEAR(c.greenF(), row.g, 1e-5) << "entry " << row.index;
        EXPECT_NEAR(c.blueF(), row.b, 1e-5) << "entry " << row.index;
        EXPECT_EQ(c.alpha(), 255);
    }
    // Eight-bit forms, as an image shows them.
    EXPECT_EQ(map.entry(0).rgb(), qRgb(68, 1, 84));
    EXPECT_EQ(map.entry(255).rgb(), qRgb(253, 231, 37));
}

TEST(Viridis, IsFoundByItsNameOnly) {
    // Compares addresses: the lookup must return the one shared map, not a copy. Names are
    // case-sensitive, and an unknown one gives null instead of a default map.
    EXPECT_EQ(Colormap::by_name("viridis"), &Colormap::viridis());
    EXPECT_EQ(Colormap::by_name("Viridis"), nullptr);
    EXPECT_EQ(Colormap::by_name("jet"), nullptr);
    EXPECT_EQ(Colormap::by_name(""), nullptr);
}

// The name becomes part of the test's name, so it must be unique in the list and hold only
// letters, digits and underscores.
struct AtCase {
    const char* name;
    double t;
    std::size_t entry;
};

class ColormapAt : public testing::TestWithParam<AtCase> {};

TEST_P(ColormapAt, PicksTheTableEntry) {
    const Colormap& map = Colormap::viridis();
    EXPECT_EQ(map.at(GetParam().t), map.entry(GetParam().entry));
}

// The entry is t × 256 rounded down and held within 0 to 255: 0.5 gives 128, while 1 gives 256 and
// is pulled back to 255. Multiplying by 256 is exact in binary floating point, so the closest
// double below 1/256 still falls into entry 0.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ColormapAt,
    testing::Values(AtCase{"zero", 0, 0}, AtCase{"one", 1, 255}, AtCase{"below", -0.5, 0},
                    AtCase{"above", 2, 255}, AtCase{"minus_infinity", -INFINITY, 0},
                    AtCase{"plus_infinity", INFINITY, 255}, AtCase{"half", 0.5, 128},
                    AtCase{"first_step", 1.0 / 256, 1},
                    AtCase{"just_before_first_step", std::nextafter(1.0 / 256, 0.0), 0},
                    AtCase{"just_below_one", std::nextafter(1.0, 0.0), 255},
                    AtCase{"last_step", 255.0 / 256, 255},
                    AtCase{"just_before_last_step", std::nextafter(255.0 / 256, 0.0), 254}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColormapAt, NotANumberIsTransparent) {
    // Unlike the infinities, which take the end colours, NaN has no place on the scale and must
    // stay invisible.
    EXPECT_EQ(Colormap::viridis().at(NAN).alpha(), 0);
}

// The expected result may lie outside 0 to 1, since values beyond the limits are not clamped at
// this stage: 20 on the scale 0 to 10 gives 2.
struct NormCase {
    const char* name;
    double vmin, vmax, value, expected;
};

class NormalizeMaps : public testing::TestWithParam<NormCase> {};

TEST_P(NormalizeMaps, ValuesLinearlyOntoTheUnitInterval) {
    const NormCase& c = GetParam();
    const Normalize norm(c.vmin, c.vmax);
    EXPECT_NEAR(norm(c.value), c.expected, 1e-12);
    // The way back must also work for widened limits. The tolerance grows with values above 1 and
    // stays at 1e-12 for smaller ones.
    EXPECT_NEAR(norm.inverse(norm(c.value)), c.value, 1e-12 * std::max(1.0, std::abs(c.value)));
}

// With falling limits 10 and 0, the value 2.5 gives (2.5 - 10) / (0 - 10) = 0.75. Limits of 3 and
// 3 widen to 2.7 and 3.3, so 3.3 maps to 1, and limits that differ by mere rounding are widened
// too.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizeMaps,
    testing::Values(NormCase{"middle", 0, 10, 5, 0.5}, NormCase{"upper_limit", 2, 4, 4, 1},
                    NormCase{"lower_limit", 2, 4, 2, 0}, NormCase{"below", 0, 10, -5, -0.5},
                    NormCase{"above", 0, 10, 20, 2}, NormCase{"negative", -3, -1, -2.5, 0.25},
                    NormCase{"falling_limits", 10, 0, 2.5, 0.75},
                    // Equal limits widen to the value ± 10 %, or ± 0.1 around 0.
                    NormCase{"equal_limits_value", 3, 3, 3, 0.5},
                    NormCase{"equal_limits_widened_top", 3, 3, 3.3, 1},
                    NormCase{"equal_negative", -2, -2, -2.2, 0},
                    NormCase{"equal_zero", 0, 0, 0, 0.5}, NormCase{"equal_zero_top", 0, 0, 0.1, 1},
                    NormCase{"rounding_noise_wide", 1, 1 + 1e-15, 1, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NormalizeMaps, WidenedLimitsAreReportedAndNonFiniteGivesNaN) {
    const Normalize flat(5, 5);
    EXPECT_DOUBLE_EQ(flat.vmin(), 4.5);
    EXPECT_DOUBLE_EQ(flat.vmax(), 5.5);
    const Normalize narrow(1, 1.000001);  // a real, if small, range stays
    EXPECT_DOUBLE_EQ(narrow.vmin(), 1);
    EXPECT_DOUBLE_EQ(narrow.vmax(), 1.000001);
    EXPECT_TRUE(std::isnan(Normalize(0, 1)(NAN)));
    // Infinity gives NaN here as well, not an end of the scale, so once normalized it no longer
    // takes an end colour.
    EXPECT_TRUE(std::isnan(Normalize(0, 1)(INFINITY)));
    EXPECT_TRUE(std::isnan(Normalize(0, NAN)(0.5)));
}

TEST(ScalarMappable, ColoursByTheScaledValue) {
    ScalarMappable mappable;
    const double values[] = {NAN, 4, -2, 7, INFINITY};
    // NaN and infinity are skipped, which leaves -2 to 7 as the range; 2.5 then scales to 4.5 / 9
    // = 0.5, entry 128.
    mappable.autoscale(values);
    const Colormap& map = Colormap::viridis();
    EXPECT_DOUBLE_EQ(mappable.norm().vmin(), -2);
    EXPECT_DOUBLE_EQ(mappable.norm().vmax(), 7);
    EXPECT_EQ(mappable.color(-2), map.entry(0));
    EXPECT_EQ(mappable.color(7), map.entry(255));
    EXPECT_EQ(mappable.color(2.5), map.entry(128));
    EXPECT_EQ(mappable.color(NAN).alpha(), 0);

    // All values equal: the one value takes the middle colour.
    const double flat[] = {2, 2, 2};
    // The new range replaces the old one. On the scale -2 to 7 the value 2 would land at entry
    // 113.
    mappable.autoscale(flat);
    EXPECT_EQ(mappable.color(2), map.entry(128));
}

TEST(ScalarMappable, BandsTakeTheColourOfTheirMiddleValue) {
    ScalarMappable mappable;
    EXPECT_EQ(mappable.band_count(), 0u);
    // Five levels bound four bands, and the first and last level become the limits of the scale.
    mappable.set_levels({0, 1, 2, 3, 4});
    EXPECT_EQ(mappable.band_count(), 4u);
    EXPECT_DOUBLE_EQ(mappable.norm().vmin(), 0);
    EXPECT_DOUBLE_EQ(mappable.norm().vmax(), 4);
    const Colormap& map = Colormap::viridis();
    EXPECT_EQ(mappable.band_color(0), map.entry(32));   // 0.5 / 4 × 256
    EXPECT_EQ(mappable.band_color(3), map.entry(224));  // 3.5 / 4 × 256
    EXPECT_EQ(mappable.band_color(4).alpha(), 0);       // no such band
}

}  // namespace

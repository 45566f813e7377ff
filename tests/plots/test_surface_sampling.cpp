#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "plots/surface_sampling.h"

namespace {

using plots::SampledSurface;
using plots::SamplingFailure;

SampledSurface sample_ok(const char* function, const char* start = "-5", const char* end = "5",
                         const char* res = "100") {
    auto result = plots::sample_surface(function, start, end, res);
    if (auto* failure = std::get_if<SamplingFailure>(&result))
        ADD_FAILURE() << function << ": " << failure->message.toStdString();
    return std::get<SampledSurface>(std::move(result));
}

double at(const std::vector<double>& grid, const SampledSurface& s, int i, int j) {
    return grid[static_cast<std::size_t>(i) * s.grid.cols + j];
}

TEST(SampleSurface, DefaultsGiveTheHundredByHundredGrid) {
    const SampledSurface s = sample_ok("sin(x)*cos(y)");
    ASSERT_EQ(s.grid.rows, 100);
    ASSERT_EQ(s.grid.cols, 100);
    ASSERT_TRUE(s.grid.valid());
    EXPECT_EQ(at(s.grid.x, s, 0, 0), -5);
    EXPECT_EQ(at(s.grid.x, s, 0, 99), 5);
    EXPECT_EQ(at(s.grid.y, s, 99, 0), 5);
    // Rows follow y, columns follow x.
    for (const auto& [i, j] : {std::pair{0, 0}, {3, 71}, {50, 2}, {99, 99}}) {
        const double x = -5 + 10.0 * j / 99, y = -5 + 10.0 * i / 99;
        EXPECT_NEAR(at(s.grid.x, s, i, j), x, 1e-12);
        EXPECT_NEAR(at(s.grid.y, s, i, j), y, 1e-12);
        EXPECT_NEAR(at(s.grid.z, s, i, j), std::sin(x) * std::cos(y), 1e-12);
    }
}

TEST(SampleSurface, FallingDomainSamplesInFallingOrder) {
    const SampledSurface s = sample_ok("x + 2*y", "5", "-5");
    EXPECT_EQ(at(s.grid.x, s, 0, 0), 5);
    EXPECT_EQ(at(s.grid.x, s, 0, 99), -5);
    EXPECT_EQ(at(s.grid.y, s, 99, 0), -5);
    EXPECT_NEAR(at(s.grid.z, s, 99, 0), 5 - 10, 1e-12);
}

TEST(SampleSurface, NonFiniteValuesBecomeZero) {
    const SampledSurface inverse = sample_ok("1/x");
    double largest = 0;
    for (double z : inverse.grid.z) {
        ASSERT_TRUE(std::isfinite(z));
        largest = std::max(largest, std::abs(z));
    }
    // The samples next to 0 lie at ±5/99: the two branches reach 19.8.
    EXPECT_NEAR(largest, 99.0 / 5, 1e-9);

    const SampledSurface log = sample_ok("log(x)");
    for (int i = 0; i < 100; i += 7)
        for (int j = 0; j < 100; ++j) {
            const double x = at(log.grid.x, log, i, j);
            const double z = at(log.grid.z, log, i, j);
            if (x <= 0)
                EXPECT_EQ(z, 0) << x;
            else
                EXPECT_NEAR(z, std::log(x), 1e-12);
        }
}

TEST(SampleSurface, FunctionWithoutXAndYGivesAConstantGrid) {
    const SampledSurface s = sample_ok("3", "-1", "1", "7");
    ASSERT_EQ(s.grid.z.size(), 49u);
    for (double z : s.grid.z)
        EXPECT_EQ(z, 3);
}

struct Refusal {
    const char* name;
    const char* function;
    const char* start;
    const char* end;
    const char* res;
    const char* says;  // a part of the message
};

class SampleRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(SampleRefusal, NamesWhatToChange) {
    const Refusal& c = GetParam();
    const auto result = plots::sample_surface(c.function, c.start, c.end, c.res);
    const auto* failure = std::get_if<SamplingFailure>(&result);
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->message.contains(c.says)) << failure->message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SampleRefusal,
    testing::Values(Refusal{"decimal_resolution", "sin(x)", "-5", "5", "100.0", "resolution"},
                    Refusal{"letters_resolution", "sin(x)", "-5", "5", "abc", "resolution"},
                    Refusal{"resolution_one", "sin(x)", "-5", "5", "1", "from 2 to 1000"},
                    Refusal{"resolution_too_large", "sin(x)", "-5", "5", "1001", "1001"},
                    Refusal{"start_letters", "sin(x)", "left", "5", "100", "domain start"},
                    Refusal{"end_empty", "sin(x)", "-5", "", "100", "domain end"},
                    Refusal{"equal_ends", "sin(x)", "2", "2.0", "100", "equal"},
                    Refusal{"third_symbol", "a*x + y", "-5", "5", "100", "symbol a"},
                    Refusal{"unknown_function", "foo(x)", "-5", "5", "100", "foo"},
                    Refusal{"syntax_error", "x +* y", "-5", "5", "100", "*"},
                    // The function is read first: its failure wins over a bad field.
                    Refusal{"function_first", "sin(", "x", "5", "0", "end of input"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace

// Compiled numeric functions: values against the C++ library, IEEE results for undefined
// points, constants, the free-symbol error, grids, and every instruction set's kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "cas/detail/kernels.h"
#include "cas/error.h"
#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/symbols.h"

namespace {

using Real = std::function<double(double)>;

// Compiles parsed expressions into NumericFunction objects, samples them and compares the results
// with the C++ library, mostly through expect_same, which settles how NaN, infinities and rounding
// are judged. The symbols here are shared by parsing and compiling: GiNaC tells symbols apart by
// identity, so a variable list built from other symbols named x and y would leave the parsed ones
// free and the constructor would throw. One function is exercised by flat arrays, by grids and at
// single points, and these routes have to agree. The kernel test at the end skips parsing and
// calls the instruction-set tables directly.
const GiNaC::symbol& x = cas::x_symbol();
const GiNaC::symbol& y = cas::y_symbol();

// Same value, or both NaN, or the same infinity.
void expect_same(double got, double want, const std::string& what) {
    // NaN has to be handled first: it compares unequal to everything, itself included, so a
    // correct NaN would fail both of the other checks.
    if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << what << ": " << got;
    } else if (std::isinf(want)) {
        // Infinity minus infinity is NaN, so a distance check would reject a correct result. Plain
        // equality also tells inf from -inf.
        EXPECT_EQ(got, want) << what;
    } else {
        // The tolerance is relative above magnitude 1 and absolute below it: a wanted 1000 allows
        // an error of 4e-12, while a wanted 1e-20 accepts 0. Tiny results are therefore checked
        // only loosely, and the sign of a zero is not checked.
        EXPECT_NEAR(got, want, 4e-15 * std::max(1.0, std::abs(want))) << what;
    }
}

struct OneVariableCase {
    const char* text;
    Real expected;
};

class OneVariable : public testing::TestWithParam<OneVariableCase> {};

TEST_P(OneVariable, MatchesTheCLibraryAtEverySample) {
    const auto& c = GetParam();
    // One compiled function serves the whole sample array, so block handling and leftover samples
    // are covered by a single evaluate call; 403 leaves a remainder of 3 after blocks of 8.
    const cas::NumericFunction f(cas::parse(c.text), {x});
    // 403 samples: whole blocks and a ragged end; includes 0 and negative values.
    std::vector<double> xs = cas::linspace(-10, 10, 401);
    // The middle linspace point comes from arithmetic and may miss zero by rounding. An exact 0.0
    // makes sure that 1/x and log(x) are sampled right at their singular point.
    xs.push_back(0.0);
    xs.push_back(-1.0);
    const std::vector<double> values = f.evaluate(xs);
    // An assertion, not an expectation, since the loop indexes values by the positions of xs and a
    // shorter result would be read past its end.
    ASSERT_EQ(values.size(), xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        expect_same(values[i], c.expected(xs[i]),
                    std::string(c.text) + " at " + std::to_string(xs[i]));
    }
}

// References repeat the rounding of the compiled form where it matters. GiNaC stores x/3 as x
// times the coefficient 1/3, so the lambda multiplies by (1.0 / 3); t / 3 can differ in the last
// bit, which tan magnifies near its poles. Halving is exact, so t / 2 needs no such care. Samples
// outside a domain stay in: sqrt(x) at -10 expects the NaN that std::sqrt gives.
INSTANTIATE_TEST_SUITE_P(
    Functions, OneVariable,
    testing::Values(
        OneVariableCase{"x**2 - 5*x + 6", [](double t) { return t * t - 5 * t + 6; }},
        OneVariableCase{"sin(x)", [](double t) { return std::sin(t); }},
        OneVariableCase{"cos(x) - x", [](double t) { return std::cos(t) - t; }},
        OneVariableCase{"tan(x/3)", [](double t) { return std::tan(t * (1.0 / 3)); }},
        OneVariableCase{"asin(x/10)", [](double t) { return std::asin(t * (1.0 / 10)); }},
        OneVariableCase{"acos(x/5)", [](double t) { return std::acos(t * (1.0 / 5)); }},
        OneVariableCase{"atan(x)", [](double t) { return std::atan(t); }},
        OneVariableCase{"sinh(x/2)", [](double t) { return std::sinh(t / 2); }},
        OneVariableCase{"cosh(x/2)", [](double t) { return std::cosh(t / 2); }},
        OneVariableCase{"tanh(x)", [](double t) { return std::tanh(t); }},
        OneVariableCase{"exp(x)", [](double t) { return std::exp(t); }},
        OneVariableCase{"exp(2*x) - 3*exp(x) + 2",
                        [](double t) { return std::exp(2 * t) - 3 * std::exp(t) + 2; }},
        OneVariableCase{"log(x)", [](double t) { return std::log(t); }},
        OneVariableCase{"sqrt(x) - 2", [](double t) { return std::sqrt(t) - 2; }},
        OneVariableCase{"abs(x - 1)", [](double t) { return std::abs(t - 1); }},
        OneVariableCase{"1/x", [](double t) { return 1 / t; }},
        OneVariableCase{"x/(x**2 + 1)", [](double t) { return t / (t * t + 1); }},
        OneVariableCase{"x**-3", [](double t) { return 1 / (t * t * t); }},
        OneVariableCase{"1/sqrt(x)", [](double t) { return 1 / std::sqrt(t); }},
        OneVariableCase{"x**7 - x**16", [](double t) { return std::pow(t, 7) - std::pow(t, 16); }},
        OneVariableCase{"x**21", [](double t) { return std::pow(t, 21); }},
        OneVariableCase{"x**(1/3)", [](double t) { return std::pow(t, 1.0 / 3); }},
        OneVariableCase{"x**2.5", [](double t) { return std::pow(t, 2.5); }},
        OneVariableCase{"2**x", [](double t) { return std::pow(2.0, t); }},
        OneVariableCase{"abs(x)**x", [](double t) { return std::pow(std::abs(t), t); }},
        OneVariableCase{"-x**2 + pi*x - E", [](double t) { return -t * t + M_PI * t - M_E; }},
        OneVariableCase{"3 - x", [](double t) { return 3 - t; }},
        OneVariableCase{"-x", [](double t) { return -t; }},
        OneVariableCase{"(x - 2)*(x + 2)/(x - 1)",
                        [](double t) { return (t - 2) * (t + 2) / (t - 1); }},
        OneVariableCase{"sqrt(2)*x + log(2)",
                        [](double t) { return std::sqrt(2.0) * t + std::log(2.0); }},
        // GiNaC writes these with the real and imaginary parts of x, and the argument
        // atan2(imag_part(x), real_part(x)), which is pi for negative x.
        OneVariableCase{"abs(exp(sqrt(x)))",
                        [](double t) { return t >= 0 ? std::exp(std::sqrt(t)) : 1.0; }},
        OneVariableCase{"abs(exp(exp(x/10)))", [](double t) { return std::exp(std::exp(t / 10)); }},
        OneVariableCase{"atan2(x, 2) + imag_part(x)", [](double t) { return std::atan2(t, 2); }}));

TEST(NumericFunction, UndefinedPointsGiveIeeeResultsWithoutAnError) {
    struct Case {
        const char* text;
        double at;
        double expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The quotient (x - 1)/(x**2 - 1) at 1 must stay NaN, from a zero numerator and a zero
    // denominator; cancelling the common factor would give 0.5. The cube root of -8 is NaN and not
    // -2, since a power with a fractional exponent is undefined for negative doubles. exp(1000)
    // overflows, as the largest double is near exp(709.78).
    for (const Case& c :
         {Case{"sqrt(x)", -1, nan}, Case{"log(x)", -1, nan}, Case{"log(x)", 0, -inf},
          Case{"1/x", 0, inf}, Case{"-1/x", 0, -inf}, Case{"(x - 1)/(x**2 - 1)", 1, nan},
          Case{"asin(x)", 2, nan}, Case{"exp(x)", 1000, inf}, Case{"x**(1/3)", -8, nan},
          Case{"1/x**2", 0, inf}}) {
        const cas::NumericFunction f(cas::parse(c.text), {x});
        const std::vector<double> at = {c.at};
        // at(0) throws if the result comes back empty, where operator[] would read past the end.
        expect_same(f.evaluate(at).at(0), c.expected, c.text);
    }
}

TEST(NumericFunction, ConstantExpressionsGiveOneValuePerSample) {
    struct Case {
        const char* text;
        double expected;
    };
    const std::vector<double> xs = cas::linspace(-10, 10, 400);
    // "x - x + 5" loses its variable as GiNaC builds it, yet it still owes one value per sample.
    // log(-1) and sqrt(-3) are complex constants, which have no real double and so must give NaN.
    for (const Case& c :
         {Case{"pi", M_PI}, Case{"2**3 + 1", 9}, Case{"sqrt(2)", std::sqrt(2.0)},
          Case{"x - x + 5", 5}, Case{"log(-1)", std::nan("")}, Case{"sqrt(-3)", std::nan("")}}) {
        const cas::NumericFunction f(cas::parse(c.text), {x});
        const std::vector<double> values = f.evaluate(xs);
        ASSERT_EQ(values.size(), xs.size()) << c.text;
        for (double v : values)
            expect_same(v, c.expected, c.text);
    }
    // Products and sums of numbers whose exact value lies beyond GiNaC's floats, although each
    // term is a double: the doubles' result at every sample and every grid point.
    for (const Case& c :
         {Case{"E**40000*1e100000", INFINITY}, Case{"E**40000 + 1e100000", INFINITY},
          Case{"E**(-40000)*1e-100000", 0}}) {
        // Worked in doubles, exp(40000) and 1e100000 both overflow to infinity, so their product
        // and sum are infinite; exp(-40000) and 1e-100000 both underflow to 0. The grid and the
        // flat array are checked separately, each with its own compiled function.
        const cas::NumericFunction f(cas::parse(c.text), {x, y});
        for (double v : f.evaluate_grid(cas::linspace(1, 5, 5), cas::linspace(1, 5, 5)))
            expect_same(v, c.expected, c.text);
        for (double v : cas::NumericFunction(cas::parse(c.text), {x}).evaluate(xs))
            expect_same(v, c.expected, c.text);
    }
    // A constant over a grid fills the grid.
    const cas::NumericFunction g(cas::parse("E"), {x, y});
    // Seven x values times five y values make the 35 results expected below, although the
    // expression uses neither variable.
    const auto grid = g.evaluate_grid(cas::linspace(0, 1, 7), cas::linspace(0, 1, 5));
    ASSERT_EQ(grid.size(), 35u);
    for (double v : grid)
        EXPECT_DOUBLE_EQ(v, M_E);
}

TEST(NumericFunction, AFreeSymbolFailsAtCompileTime) {
    struct Case {
        const char* text;
        std::vector<GiNaC::symbol> variables;
        const char* symbol;
    };
    // With two unknown symbols, "b*x + a*y" must name a, although b comes first in the text. The
    // last case shows that even x counts as free when the variable list leaves it out.
    for (const Case& c : {Case{"a*x - 1", {x}, "a"}, Case{"x + y", {x}, "y"},
                          Case{"b*x + a*y", {x, y}, "a"}, Case{"x", {}, "x"}}) {
        try {
            // Construction alone has to throw. Nothing is evaluated, so an error that surfaced
            // only at the first sample would reach FAIL instead.
            cas::NumericFunction f(cas::parse(c.text), c.variables);
            FAIL() << c.text;
        } catch (const cas::CasError& e) {
            EXPECT_EQ(
                std::string(e.what()),
                std::string("cannot evaluate numerically: the expression contains the symbol ") +
                    c.symbol);
        }
    }
}

TEST(NumericFunction, TwoVariablesOverAGridInRowMajorOrder) {
    const cas::NumericFunction f(cas::parse("sin(x)*cos(y) + x/10"), {x, y});
    // The axis lengths differ, 100 against 37, so swapping rows and columns puts values in the
    // wrong places instead of passing by symmetry.
    const std::vector<double> xs = cas::linspace(-5, 5, 100);
    const std::vector<double> ys = cas::linspace(5, -5, 37);  // falling order is allowed
    const std::vector<double> grid = f.evaluate_grid(xs, ys);
    ASSERT_EQ(grid.size(), xs.size() * ys.size());
    for (std::size_t i = 0; i < ys.size(); ++i) {
        for (std::size_t j = 0; j < xs.size(); ++j) {
            // Each y owns one row of xs.size() values: xs[3] with ys[2] sits at 2 * 100 + 3 = 203.
            expect_same(grid[i * xs.size() + j], std::sin(xs[j]) * std::cos(ys[i]) + xs[j] / 10,
                        "grid");
        }
    }
    // The same through flat sample arrays, and at one point.
    std::vector<double> flat_x, flat_y;
    // y must be the outer loop, so that flat sample k belongs to the same point as grid entry k.
    for (double yv : ys) {
        for (double xv : xs) {
            flat_x.push_back(xv);
            flat_y.push_back(yv);
        }
    }
    // Exact equality is asked for here, with no tolerance: for this expression both routes must
    // give identical doubles.
    EXPECT_EQ(f.evaluate({flat_x, flat_y}), grid);
    // One value per variable, in the order of the constructor's list: x = 1.5, y = -0.5. The 0.15
    // below is x/10.
    const double point[] = {1.5, -0.5};
    expect_same(f.evaluate_at(point), std::sin(1.5) * std::cos(-0.5) + 0.15, "point");
}

// Grids lift subexpressions of one variable out of the per-sample work; the values must be those
// of the plain sample-by-sample evaluation.
TEST(NumericFunction, GridsAgreeWithSampleBySampleEvaluation) {
    // Neither length is a multiple of 8: a row of 23 leaves 7 over, and the 713 flat samples leave
    // 1, so the two routes end their blocks at different places.
    const std::vector<double> xs = cas::linspace(-5, 5, 23);
    const std::vector<double> ys = cas::linspace(-4, 6, 31);
    std::vector<double> flat_x, flat_y;
    for (double yv : ys) {
        for (double xv : xs) {
            flat_x.push_back(xv);
            flat_y.push_back(yv);
        }
    }
    // The texts cover each way of depending on the variables: x alone, y alone, neither ("7"),
    // factors that separate ("sin(x)*cos(y)"), and terms that need both at once ("x**y", "sin(x +
    // y)").
    for (const char* text : {"sin(x)*cos(y)", "sqrt(x**2 + y**2)", "x*y", "x", "y", "7", "x**y",
                             "log(x)*exp(y/3) - 1/y", "sin(x + y) + sin(x)*2",
                             "sqrt(x) + abs(y)**(1/3)", "1/(x - y)", "y**3 - 2*x*y + x/4"}) {
        const cas::NumericFunction f(cas::parse(text), {x, y});
        const std::vector<double> grid = f.evaluate_grid(xs, ys);
        const std::vector<double> flat = f.evaluate({flat_x, flat_y});
        ASSERT_EQ(grid.size(), flat.size()) << text;
        for (std::size_t i = 0; i < grid.size(); ++i) {
            // Both sides come from the same compiled function, so this proves agreement and not
            // correctness. Negative x makes sqrt and log give NaN, which has to appear at the same
            // index on both routes.
            expect_same(grid[i], flat[i], std::string(text) + " at " + std::to_string(i));
        }
    }
    // A function of one variable cannot be sampled over a grid.
    const cas::NumericFunction one(cas::parse("x"), {x});
    EXPECT_THROW(one.evaluate_grid(xs, ys), cas::CasError);
}

TEST(NumericFunction, MismatchedInputsAreRefused) {
    const cas::NumericFunction f(cas::parse("x*y"), {x, y});
    const std::vector<double> three = {1, 2, 3}, two = {1, 2};
    using Inputs = std::vector<std::span<const double>>;
    // One input for a function of two variables is refused; the next call has the right number of
    // inputs but unequal lengths. The spans only view three and two, so those vectors must outlive
    // the calls.
    EXPECT_THROW(f.evaluate(Inputs{three}), cas::CasError);
    EXPECT_THROW(f.evaluate(Inputs{three, two}), cas::CasError);
}

TEST(NumericFunction, CopiesEvaluateAlike) {
    const cas::NumericFunction f(cas::parse("x**3 - sin(x)"), {x});
    const cas::NumericFunction copy = f;
    // Starts out with a different function so that an assignment that kept the old one would show:
    // at x = -2 the constant gives 1, while x**3 - sin(x) gives about -7.09.
    cas::NumericFunction assigned(cas::parse("1"), {x});
    assigned = f;
    const cas::NumericFunction moved = std::move(assigned);
    const std::vector<double> xs = cas::linspace(-2, 2, 9);
    EXPECT_EQ(copy.evaluate(xs), f.evaluate(xs));
    EXPECT_EQ(moved.evaluate(xs), f.evaluate(xs));
}

TEST(Linspace, EvenlySpacedWithBothEnds) {
    const std::vector<double> v = cas::linspace(-10, 10, 400);
    ASSERT_EQ(v.size(), 400u);
    EXPECT_EQ(v.front(), -10);
    // The last point must be exactly 10, so it cannot be left to the rounding of many added steps.
    EXPECT_EQ(v.back(), 10);
    // 400 points have 399 gaps, so the step is 20/399, about 0.0501, and not 20/400.
    EXPECT_NEAR(v[1] - v[0], 20.0 / 399, 1e-14);
    EXPECT_NEAR(v[200], -10 + 200 * 20.0 / 399, 1e-13);
    EXPECT_EQ(cas::linspace(5, -5, 3), (std::vector<double>{5, 0, -5}));
    // A single point is the start value. Dividing the range by count - 1 would divide by zero
    // here, so this count needs care.
    EXPECT_EQ(cas::linspace(2, 3, 1), (std::vector<double>{2}));
    EXPECT_TRUE(cas::linspace(2, 3, 0).empty());
}

// Every instruction set this processor runs gives the C library's results, NaN and infinities
// included.
TEST(Kernels, EverySupportedSetAgreesWithTheCLibrary) {
    // SSE2 belongs to every x86-64 processor, so this set needs no check. The others do: running
    // an instruction that the processor lacks ends the whole test program.
    std::vector<const cas::detail::KernelSet*> sets = {&cas::detail::sse2_kernels()};
    // FMA has its own processor flag apart from AVX2, hence two checks for one set.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) {
        sets.push_back(&cas::detail::avx2_kernels());
    }
    if (__builtin_cpu_supports("avx512f"))
        sets.push_back(&cas::detail::avx512_kernels());
    const double inf = std::numeric_limits<double>::infinity();
    // Chosen for the edges: both zeros, the subnormal 1e-310, 709 just below the overflow of exp,
    // values outside the domains of asin, acos, log and sqrt, and infinities and NaN among
    // ordinary numbers, so that one lane's special case could disturb its neighbours.
    const std::vector<double> in = {-inf,  -1e300, -709,         -20,  -2,    -1,  -0.5, -0.0,
                                    0.0,   1e-310, 0.5,          1,    2,     3.5, 20,   709,
                                    1e300, inf,    std::nan(""), 0.25, -0.25, 100, -100, 7};
    // A new input has to come with enough others to keep the length a multiple of KERNEL_PAD, or
    // the test stops here.
    ASSERT_EQ(in.size() % cas::detail::KERNEL_PAD, 0u);
    struct Named {
        const char* name;
        // A pointer to member names the kernel without naming a set, so one table serves every
        // entry of sets.
        cas::detail::UnaryKernel cas::detail::KernelSet::*kernel;
        // The exact pointer type selects the double overload of std::sin and the rest from their
        // float and long double versions.
        double (*reference)(double);
    };
    const Named unary[] = {
        {"sin", &cas::detail::KernelSet::sin, std::sin},
        {"cos", &cas::detail::KernelSet::cos, std::cos},
        {"tan", &cas::detail::KernelSet::tan, std::tan},
        {"asin", &cas::detail::KernelSet::asin, std::asin},
        {"acos", &cas::detail::KernelSet::acos, std::acos},
        {"atan", &cas::detail::KernelSet::atan, std::atan},
        {"sinh", &cas::detail::KernelSet::sinh, std::sinh},
        {"cosh", &cas::detail::KernelSet::cosh, std::cosh},
        {"tanh", &cas::detail::KernelSet::tanh, std::tanh},
        {"exp", &cas::detail::KernelSet::exp, std::exp},
        {"log", &cas::detail::KernelSet::log, std::log},
        {"sqrt", &cas::detail::KernelSet::sqrt, std::sqrt},
        {"abs", &cas::detail::KernelSet::abs, std::fabs},
    };
    for (const auto* set : sets) {
        for (const Named& u : unary) {
            std::vector<double> out(in.size());
            (set->*(u.kernel))(in.data(), out.data(), in.size());
            for (std::size_t i = 0; i < in.size(); ++i) {
                const double want = u.reference(in[i]);
                const std::string what =
                    std::string(set->name) + " " + u.name + "(" + std::to_string(in[i]) + ")";
                // Huge arguments of sin, cos and tan only need to stay in range.
                if ((u.name == std::string("sin") || u.name == std::string("cos") ||
                     u.name == std::string("tan")) &&
                    std::abs(in[i]) > 1e15 && std::isfinite(in[i])) {
                    // Of the inputs, only 1e300 and -1e300 get here. Infinite arguments fail the
                    // isfinite condition and are still compared with the reference, which is NaN.
                    EXPECT_TRUE(std::isfinite(out[i])) << what;
                    continue;
                }
                expect_same(out[i], want, what);
            }
        }
        std::vector<double> out(in.size());
        // An exponent of 0.5 is not the same as sqrt at the edges: pow(-inf, 0.5) is +inf, while
        // sqrt(-inf) is NaN.
        const std::vector<double> exponent(in.size(), 0.5);
        set->pow(in.data(), exponent.data(), out.data(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            expect_same(out[i], std::pow(in[i], 0.5), std::string(set->name) + " pow");
        }
        // y against x from the other end, signed zeros and infinities included.
        const std::vector<double> across(in.rbegin(), in.rend());
        // Reversal pairs unlike magnitudes and signs: the first pair is atan2(-inf, 7), which is
        // -pi/2.
        set->atan2(in.data(), across.data(), out.data(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            expect_same(out[i], std::atan2(in[i], across[i]),
                        std::string(set->name) + " atan2(" + std::to_string(in[i]) + ", " +
                            std::to_string(across[i]) + ")");
        }
        // 1/-0.0 must be -inf and 1/0.0 +inf, so the sign of zero matters here; 1/1e-310 also
        // exceeds the largest double and gives inf.
        set->scalar_over(in.data(), 1.0, out.data(), in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            expect_same(out[i], 1.0 / in[i], std::string(set->name) + " 1/a");
        }
    }
}

}  // namespace

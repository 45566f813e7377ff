// The same input prints the same output in every run. GiNaC orders terms by hash values that
// follow the addresses the program is loaded at, which change from run to run; the signs of
// fractions, the order of symbolic roots and the digits of numeric ones must not. A table of
// inputs goes through every mode of orvane-algebra in several processes, and their outputs are
// compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "probe_run.h"

namespace {

// Rational functions with symbolic coefficients, sums of fractions, symbolic and numeric roots,
// products of several symbols, abs and trigonometric forms.
const std::vector<std::string> INPUTS = {
    "a/(b - x)",
    "(x - a)/(b - x)",
    "a/(x - b)",
    "1/(1 - x)",
    "1/(a - x) + 1/(b - x)",
    "(a - x)/(x - b)",
    "b/(a - b*x)",
    "(a*x + b)/(c - d*x)",
    "a*x**2 + b*x + c",
    "x**2 - a",
    "y - b*x/(a + x)",
    "a*x + b",
    "x**2 - a*x - b",
    "a*x**2 - b",
    "x**3 - a",
    "(x - a)*(x - b)",
    "(x - a)*(x - b)*(x - c)",
    "x**2 + a*x + 1",
    "b*x - a",
    "1/(x - 1) + 1/(x + 1)",
    "1/(x - a) + 1/(x - b)",
    "a/(x - 1) - b/(x + 1)",
    "1/x + 1/(x + 1)",
    "x/(x - y) + y/(y - x)",
    "1/(a - b) + 1/(b - a)",
    "a/(b - c) + c/(a - b)",
    "x**3 - 0.8*x**2 - 0.2*x + 0.1",
    "x**3 - 0.8*x**2 + 0.15*x",
    "0.8*x - 0.64",
    "x**2 - 1.6*x + 0.64",
    "x**3 - 2.4*x**2 + 1.92*x - 0.512",
    "x**2 - 0.8",
    "0.5*x**2 - 0.4*x - 0.1",
    "a*b*c*x",
    "x*y*z*a*b",
    "(a - b)*(b - c)*(c - a)",
    "a*b - b*c + c*a",
    "(a + b)*(c - d)",
    "(b - a)**3",
    "(y - x)**3",
    "(a - x)*(b - x)",
    "sin(a - x)",
    "exp(b - x)",
    "sqrt(a - x)",
    "(x - a)**2 - b",
    "x**2 + y**2 - a**2",
    "a*x - b*y + c",
    "abs(x)/abs(x**2)",
    "abs(x)**2",
    "abs(x - a)",
    "cos(x)**2 - sin(x)**2",
    "2*sin(x)*cos(x)",
    "sin(x)**2 + cos(x)**2",
    "x**4 - a**4",
    "(a*x + b)**2",
    "x**2 - 2*a*x + a**2",
    "1/(a*x - b) - 1/(b - a*x)",
    "(1 - x)/(x - 1)",
    "(x - 1)/(1 - x)**2",
    "(c - x)/(a - x)/(b - x)",
    "t - x",
    "u*x**2 + v*x + w",
    "p*x - q",
    "x/(k - x)",
    "m/(n - x) + 1",
    "(a - x)**2/(b - x)",
    "x**2/(a - x) - x",
    "(x - a)/(x - b) + (x - b)/(x - a)",
    "a/(b*x - c)",
    "(a - b)/(b - a)",
    "(a - b)*x + (b - a)",
    "x**2 - (a + b)*x + a*b",
    "(x - a)**2",
    "(a - x)**3",
    "(b - x)**2*(a - x)",
    "1/(a - x)**2",
    "1/(a - x)**3",
    "a*b/(c - x)",
    "x/(a - b)",
    "(a - b)/(c - d)",
    "(c - d)/(a - b) + x",
    "y - b*x/(a - x)",
    "(y - a)*(x - b)",
    "(a + b)*x**2 - (a - b)",
    "x**2*y - x*y**2",
    "a*x - a*b",
    "x**3 - a*x**2 - b*x + a*b",
    "exp(a - x) - 1",
    "log(b - x)",
    "sin(x)*cos(a - x)",
    "cos(b - x)**2 - sin(b - x)**2",
    "2*sin(a - x)*cos(a - x)",
    "abs(x)*abs(a - x)",
    "x**3 - 0.8*x**2 + 0.2*x - 0.016",
    "x**3 - 2.4*x**2 + 1.6*x - 0.3",
    "0.3*x**3 - 0.7*x + 0.1",
    "x**4 - 0.8*x**3 + 0.1",
    "2.5*x**2 - 0.8*x - 1.3",
    "x**3 + 0.1*x**2 - 0.8*x + 0.6",
    "x**5 - 0.8*x - 0.2",
    "x**3 - 0.8*x**2 - 0.2*x + 0.16",
    "sqrt(x) - 0.8",
    "cos(x) - 0.8*x",
    "exp(x) - 0.8",
    "x*exp(-x) - 0.2",
    "a*x**3 - b",
    "x**4 - a",
    "a*x**2 + b*x",
    "(x**2 - a)/(x - b)",
    "(x - a)/(x**2 - b)",
    "1/(x - a) + 1/(x - b) + 1/(x - c)",
    "a/(x - a) - b/(x - b)",
    "x/(x - a) - a/(x - a)",
    "(x**2 - a**2)/(x - a)",
    "(x**2 - a**2)/(a - x)",
    "(2*x - b)**3/(k - x)",
    "(x - b)**2/(c - x)",
    "(x - a)/((c - x)*(k - x))",
    "b/(m - x) + b/(x + a)",
    "(m - 3*x)*(k + x)",
    // Roots below the smallest normal double, in conjugate pairs.
    "(a*x*0.551e308)**20*b + 515",
    // A sum that leads with a complex coefficient, in an odd power.
    "100*((1 + I)*x - 2323**x)**9 + 8",
    // Factors of different degrees, the first that cannot be solved named in the message.
    "(x**3 + 7)**15 + y**45",
    // Several symbols the numeric search would need numbers for.
    "y*x + b*sin(x) + a*exp(x) + c",
    // Fourth roots of a sum that is a negative number at the sample, but for rounding.
    "cot(x**4 + 7)**33*x71 + 5.",
    // Exact and float coefficients in a sum under an integer power.
    "100*(x/y + 2939/765*a*b - 4*c + 2.5*d)**2",
    // ... and in a divisor, whose denominators GiNaC takes out only where an exact term leads.
    "z/(1000.0*x + 3/5*y)",
};

TEST(SameOutputEveryRun, EveryModeOverTheWholeTable) {
    std::string input;
    for (const std::string& line : INPUTS)
        input += line + "\n";
    constexpr int RUNS = 4;
    for (const char* mode : {"simplify", "factor", "solve", "latex", "eval", "steps"}) {
        const probe::ProbeRun first = probe::run_probe({mode}, input);
        ASSERT_EQ(first.exit_status, 0) << mode << ": " << first.err;
        // Every line gave a result, so the comparison covers the whole table.
        ASSERT_GE(std::count(first.out.begin(), first.out.end(), '\n'),
                  static_cast<long>(INPUTS.size()))
            << mode;
        for (int run = 1; run < RUNS; ++run) {
            const probe::ProbeRun again = probe::run_probe({mode}, input);
            ASSERT_EQ(again.exit_status, 0) << mode << ": " << again.err;
            if (again.out == first.out)
                continue;
            // The first line that differs, with its input, for the failure message.
            std::size_t at = 0;
            while (at < first.out.size() && at < again.out.size() && first.out[at] == again.out[at])
                ++at;
            const std::size_t line_start = first.out.rfind('\n', at) + 1;
            ADD_FAILURE() << mode << " run " << run << " differs from run 0 at\n  "
                          << first.out.substr(line_start, first.out.find('\n', at) - line_start)
                          << "\nbecame\n  "
                          << again.out.substr(line_start, again.out.find('\n', at) - line_start);
        }
    }
}

}  // namespace

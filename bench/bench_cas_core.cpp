// Timings of the algebra layer's core: parse, print, evaluate, and compiled numeric functions.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cas/evaluate.h"
#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace {

// 20 terms: powers of x with mixed coefficients, other symbols and functions.
std::string twenty_terms() {
    std::string text;
    // Sixteen powers of x here and the four terms added after the loop make the twenty. Every
    // third k is subtracted and every fourth is divided by 3: k = 3 gives " - 5*x**3" and k = 4
    // gives " + 6*x**4/3".
    for (int k = 0; k < 16; ++k) {
        text += (k % 3 == 0 ? " - " : " + ") + std::to_string(k + 2) + "*x**" + std::to_string(k) +
                (k % 4 == 0 ? "/3" : "");
    }
    text += " + a*x + sin(x)*cos(y) + sqrt(2)*pi + exp(x/2)";
    // Each piece starts with a three-character sign, so this cuts the leading " - " of k = 0 and
    // the text begins with the positive term "2*x**0/3".
    return text.substr(3);
}

void BM_ParsePrintEvaluateTwentyTerms(benchmark::State& state) {
    const std::string text = twenty_terms();
    // The text is built once, before the timing; a pass covers the parse, the evaluation and both
    // prints.
    for (auto _ : state) {
        const GiNaC::ex e = cas::parse(text);
        std::string printed = cas::print(e);
        std::string value = cas::print(cas::evaluate(e));
        benchmark::DoNotOptimize(printed);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParsePrintEvaluateTwentyTerms);

// A real part GiNaC works out as sums inside sums, each of which the printer orders by the
// signs of the sums in its terms: 51 KB of text.
void BM_ParsePrintNestedRealPart(benchmark::State& state) {
    for (auto _ : state) {
        const GiNaC::ex e = cas::parse("real_part(1/(x*X**2*VV*V*VVV3/(s*A) + q))");
        std::string printed = cas::print(e);
        benchmark::DoNotOptimize(printed);
    }
}
BENCHMARK(BM_ParsePrintNestedRealPart)->Unit(benchmark::kMillisecond);

// Target: under 20 microseconds.
void BM_ParseEvaluateSmall(benchmark::State& state) {
    for (auto _ : state) {
        // The parse belongs to the timed work here. The input has no symbols and comes to 9.
        GiNaC::ex v = cas::evaluate(cas::parse("2**3+1"));
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_ParseEvaluateSmall)->Unit(benchmark::kMicrosecond);

// Target: about 18 microseconds or less for 100 x 100 samples.
void BM_GridSinCos(benchmark::State& state) {
    const cas::NumericFunction f(cas::parse("sin(x)*cos(y)"), {cas::x_symbol(), cas::y_symbol()});
    const std::vector<double> s = cas::linspace(-5, 5, 100);
    std::vector<double> xs, ys;
    // Lays the grid out as 10,000 pairs with x running fastest: 100 points for each y. Both
    // vectors grow together, so entry k of xs and entry k of ys form one point.
    for (double yv : s) {
        for (double xv : s) {
            xs.push_back(xv);
            ys.push_back(yv);
        }
    }
    for (auto _ : state) {
        // The columns follow the order of the symbols given to the constructor, x and then y.
        std::vector<double> z = f.evaluate({xs, ys});
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_GridSinCos)->Unit(benchmark::kMicrosecond);

// The same through evaluate_grid, which builds the sample grid itself.
void BM_GridSinCosFromAxes(benchmark::State& state) {
    const cas::NumericFunction f(cas::parse("sin(x)*cos(y)"), {cas::x_symbol(), cas::y_symbol()});
    const std::vector<double> s = cas::linspace(-5, 5, 100);
    for (auto _ : state) {
        // Takes the two axes of 100 values instead of 10,000 prepared pairs.
        std::vector<double> z = f.evaluate_grid(s, s);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_GridSinCosFromAxes)->Unit(benchmark::kMicrosecond);

void BM_Polynomial400(benchmark::State& state) {
    const cas::NumericFunction f(cas::parse("3*x**5 - 2*x**4 + x**3 - 7*x**2 + 4*x - 1"),
                                 {cas::x_symbol()});
    const std::vector<double> xs = cas::linspace(-10, 10, 400);
    for (auto _ : state) {
        std::vector<double> y = f.evaluate(xs);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_Polynomial400)->Unit(benchmark::kMicrosecond);

// Compiling plus sampling, as a graph does for each request.
void BM_CompileAndSample400(benchmark::State& state) {
    const GiNaC::ex e = cas::parse("x**2 - 5*x + 6");
    const std::vector<double> xs = cas::linspace(-10, 10, 400);
    for (auto _ : state) {
        // Constructed inside the loop so that compilation counts in each pass; the parse and the x
        // values stay outside.
        const cas::NumericFunction f(e, {cas::x_symbol()});
        std::vector<double> y = f.evaluate(xs);
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_CompileAndSample400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

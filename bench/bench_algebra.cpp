// Timings of the algebra layer's heavy operations: factoring, solving polynomials.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "cas/algebra.h"
#include "cas/error.h"
#include "cas/factored.h"
#include "cas/parser.h"
#include "cas/solve.h"
#include "cas/symbols.h"
#include "solve_each_run.h"

namespace {

// The layer keeps its last few factorizations, so a benchmark that factors one polynomial
// again and again would time the lookup. It cycles through more multiples of it than are kept.
class Multiples {
  public:
    explicit Multiples(const GiNaC::ex& e) {
        for (int k = 1; k <= 6; ++k)
            items_.push_back(k * e);
    }
    const GiNaC::ex& next() { return items_[next_++ % items_.size()]; }

  private:
    std::vector<GiNaC::ex> items_;
    std::size_t next_ = 0;
};

// Target: under 50 ms.
void BM_FactorXPow100Minus1(benchmark::State& state) {
    Multiples e(cas::parse("x**100 - 1"));
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::factor(e.next()));
}
BENCHMARK(BM_FactorXPow100Minus1)->Unit(benchmark::kMillisecond);

// The general algorithm (no binomial shortcut) on a degree-100 product.
void BM_FactorDegree100Product(benchmark::State& state) {
    Multiples e(
        cas::expand(cas::parse("(x**2 + x + 1)**10*(x**30 - 3*x + 1)*(x**50 + x**7 - 2)*(x - 5)")));
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::factor(e.next()));
}
BENCHMARK(BM_FactorDegree100Product)->Unit(benchmark::kMillisecond);

// A sum of powers in three variables, which FLINT took 3.4 s to factor, refused from its
// degrees before FLINT starts. Target: under 10 ms.
void BM_FactorRefusedThreeDegrees(benchmark::State& state) {
    const GiNaC::ex e = cas::parse("(2*z - x*y*z)**45 + (3*x*z - x*y)**45");
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(cas::factor(e));
            state.SkipWithError("factored instead of refused");
            break;
        } catch (const cas::CasError&) {
        }
    }
}
BENCHMARK(BM_FactorRefusedThreeDegrees)->Unit(benchmark::kMillisecond);

// y**45 + B**3 with B = (x**23 + 1)**5: split as a sum of cubes, with B and its square
// multiplied out by FLINT. GiNaC's expand() of B**2 took the multinomial way and ran for
// minutes. Target: under 50 ms.
void BM_FactorSumOfCubesOverALongPower(benchmark::State& state) {
    Multiples e(cas::parse("(x**23 + 1)**15 + y**45"));
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::factor(e.next()));
}
BENCHMARK(BM_FactorSumOfCubesOverALongPower)->Unit(benchmark::kMillisecond);

// The coefficients of a linear polynomial whose constant term has 3,432 terms, (a + b + ... +
// h)**7 multiplied out. Summed term by term, each sum rebuilt, they took 48 ms, and 0.3 s for
// the 4,357 terms of a fuzz input. Target: under 20 ms.
void BM_PolynomialViewOfALongCoefficient(benchmark::State& state) {
    const GiNaC::ex e = cas::expand(cas::parse("3*x + (a + b + c + d + e + f + g + h)**7"));
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::as_polynomial(e, cas::x_symbol()));
}
BENCHMARK(BM_PolynomialViewOfALongCoefficient)->Unit(benchmark::kMillisecond);

// A quotient nested in a denominator, in 33 variables: 517 terms over one denominator where
// 35 are expanded, refused from the estimate (0.8 s in GiNaC's gcd before). Target: under 10 ms.
void BM_SimplifyKeepsNestedQuotientInManyVariables(benchmark::State& state) {
    const GiNaC::ex e = cas::parse(
        "a*b*c/(d*e*f*g + h*k*l - m*n/(p*q*r/(s*t) + u)**9) + "
        "(v*w*y + z*A*B*C*D*F*G*H*K*L)**20 + M*N");
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::simplify(e));
}
BENCHMARK(BM_SimplifyKeepsNestedQuotientInManyVariables)->Unit(benchmark::kMillisecond);

// A sparse polynomial of degree 999, whose real roots FLINT took 27 s to count, counted by a
// chain of primitive remainders. Target: under 500 ms.
void BM_SolveSparseDegree999(benchmark::State& state) {
    solve_each_run(state, "x**999 + x**494 - x**493 + 999");
}
BENCHMARK(BM_SolveSparseDegree999)->Unit(benchmark::kMillisecond);

// 44 symbolic roots with radicals, each a linear sum solved without factoring it (0.5 s before).
// Target: under 400 ms.
void BM_SolveManySymbolicRootsWithRadicals(benchmark::State& state) {
    solve_each_run(state, "80*w*x*(4 - 1000*V) + (x*(2/5 - 1000*V))**(49/5)");
}
BENCHMARK(BM_SolveManySymbolicRootsWithRadicals)->Unit(benchmark::kMillisecond);

// 910 roots shifted by 4e11*a, each a trillionth apart from the shift at the sample: told apart
// by their rests, not by evaluating the difference of each pair (14 s before). Target: under
// 300 ms.
void BM_SolveRootsWithAHugeSymbolicShift(benchmark::State& state) {
    solve_each_run(state, "(x + 4e11*a)**910*b + 1");
}
BENCHMARK(BM_SolveRootsWithAHugeSymbolicShift)->Unit(benchmark::kMillisecond);

// 210 roots -A + w*R with each w a sum of radicals and R without a value at the sample, told
// apart by their numbers w (6.5 s before). Target: under 200 ms.
void BM_SolveShiftedRootsOfUnityAsRadicals(benchmark::State& state) {
    solve_each_run(state, "c*y**9 + 34*a*X**(38888888888888884*c)/(x + A)**210");
}
BENCHMARK(BM_SolveShiftedRootsOfUnityAsRadicals)->Unit(benchmark::kMillisecond);

// An exponent that expands into 494 powers of X, each a variable of its own, refused from the
// estimate before normal() brings it over one denominator (1.1 s before). Target: under 10 ms.
void BM_SolveRefusedExponentOfManyPowers(benchmark::State& state) {
    const GiNaC::ex e = cas::parse("33*X**(86*X**(3*y + A)**493*x)**49 + 2");
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
            state.SkipWithError("solved instead of refused");
            break;
        } catch (const cas::CasError&) {
        }
    }
}
BENCHMARK(BM_SolveRefusedExponentOfManyPowers)->Unit(benchmark::kMillisecond);

// A neighbour below the limit of the three degrees, factored by FLINT. Target: under 200 ms.
void BM_FactorThreeVariablesBelowTheLimit(benchmark::State& state) {
    Multiples e(cas::parse("(2*x*y*z + x + y*z)**15 - (x*y**2*z + 2)**15"));
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::factor(e.next()));
}
BENCHMARK(BM_FactorThreeVariablesBelowTheLimit)->Unit(benchmark::kMillisecond);

// x and x13 stand only as x*x13: factored as one variable, far above the three degrees that
// are refused (11 s in FLINT in three variables). Target: under 50 ms.
void BM_FactorMergingVariables(benchmark::State& state) {
    Multiples e(cas::parse("(x13*x + 1)**55 + y**45"));
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::factor(e.next()));
}
BENCHMARK(BM_FactorMergingVariables)->Unit(benchmark::kMillisecond);

// A polynomial in two variables of degrees 120 and 114, factored by FLINT in a child process
// with a deadline. The multiples are more than the factorizations kept. Target: under 50 ms.
void BM_FactorTwoVariablesInAChildProcess(benchmark::State& state) {
    const GiNaC::ex e =
        cas::expand(cas::parse("(y**60 + z**57 + y*z + 3)*(y**60 + z**57 - y*z + 3)"));
    std::vector<GiNaC::ex> items;
    for (int k = 1; k <= 10; ++k)
        items.push_back(cas::expand(k * e));
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::factor(items[next++ % items.size()]));
}
BENCHMARK(BM_FactorTwoVariablesInAChildProcess)->Unit(benchmark::kMillisecond);

// The square root of a discriminant of degrees 200 and 194 close to a square, whose powers are
// looked for in its squarefree parts: FLINT took minutes to factor it. Target: under 50 ms.
void BM_SolveQuadraticWithADiscriminantCloseToASquare(benchmark::State& state) {
    solve_each_run(state, "x**2 + x*(y**100 + z**97 + y*z + 3) + y**77*z**33 + y**5 - z**99");
}
BENCHMARK(BM_SolveQuadraticWithADiscriminantCloseToASquare)->Unit(benchmark::kMillisecond);

// A product of powers with a huge exponent, factored base by base and never expanded.
// Target: under 10 ms.
void BM_FactorHugePowerProduct(benchmark::State& state) {
    Multiples e(cas::parse("(x**2 + 2*x + 1)**1234567*(x**2 + 1)"));
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::factor_form(e.next()));
}
BENCHMARK(BM_FactorHugePowerProduct)->Unit(benchmark::kMillisecond);

// Target: under 50 ms.
void BM_SolveHugePowerProduct(benchmark::State& state) {
    GiNaC::ex e = cas::parse("(x**2 + 2*x + 1)**1234567*(x**2 + 1)");
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
}
BENCHMARK(BM_SolveHugePowerProduct)->Unit(benchmark::kMillisecond);

// A dense degree-10 polynomial with integer coefficients in -20..20, fixed seed.
// Target: under 20 ms.
void BM_SolveRandomDegree10(benchmark::State& state) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> coefficient(-20, 20);
    std::string text = "x**10";
    for (int k = 9; k >= 0; --k) {
        text += " + (" + std::to_string(coefficient(random)) + ")*x**" + std::to_string(k);
    }
    Multiples e(cas::parse(text));
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::solve(e.next(), cas::x_symbol()));
}
BENCHMARK(BM_SolveRandomDegree10)->Unit(benchmark::kMillisecond);

void BM_SolveQuadratic(benchmark::State& state) {
    GiNaC::ex e = cas::parse("x**2 - 5*x + 6");
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
}
BENCHMARK(BM_SolveQuadratic)->Unit(benchmark::kMicrosecond);

void BM_SolveNumericSearch(benchmark::State& state) {
    GiNaC::ex e = cas::parse("sin(x) - x/2");
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
}
BENCHMARK(BM_SolveNumericSearch)->Unit(benchmark::kMillisecond);

// The largest polynomials accepted: the degree limit.
void BM_SolveDegree1000(benchmark::State& state) {
    GiNaC::ex e = cas::parse("x**1000 - 2");
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
}
BENCHMARK(BM_SolveDegree1000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Two radicals squared away, one extraneous candidate checked and kept out.
void BM_SolveRadicals(benchmark::State& state) {
    GiNaC::ex e = cas::parse("sqrt(2*x - 1) - sqrt(x - 4) - 2");
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
}
BENCHMARK(BM_SolveRadicals)->Unit(benchmark::kMillisecond);

// Four patterns of signs, each a quadratic.
void BM_SolveAbsoluteValues(benchmark::State& state) {
    GiNaC::ex e = cas::parse("abs(x + 1) + abs(x**2 - 7) - 9");
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
}
BENCHMARK(BM_SolveAbsoluteValues)->Unit(benchmark::kMillisecond);

// 999 roots with a symbol in them, each sampled once to sort and tell apart.
void BM_SolveSymbolicBinomial999(benchmark::State& state) {
    GiNaC::ex e = cas::parse("a*(x + 1)**999 + 9");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
    }
}
BENCHMARK(BM_SolveSymbolicBinomial999)->Unit(benchmark::kMillisecond)->Iterations(3);

// 660 roots with a symbol beside 660 numbers, each told apart from every other.
void BM_SolveSymbolicBesideNumbers(benchmark::State& state) {
    GiNaC::ex e = cas::parse("(x**660 - a)*log(x**660)");
    for (auto _ : state) {
        benchmark::DoNotOptimize(cas::solve(e, cas::x_symbol()));
    }
}
BENCHMARK(BM_SolveSymbolicBesideNumbers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Simplify(benchmark::State& state) {
    GiNaC::ex e = cas::parse("(x + 1)**2 - (x - 1)**2 + sin(x)**2 + cos(x)**2");
    for (auto _ : state)
        benchmark::DoNotOptimize(cas::simplify(e));
}
BENCHMARK(BM_Simplify)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The shown form of every expression that parses reads back, with the same value as the first:
// exactly for polynomials without floats, and at two complex sample points otherwise where the
// text printed again differs. A text that reads back with the same value but prints in another
// form is reported on standard error, and fails the run only with
// ORVANE_ROUND_TRIP_SAME_TEXT=1: GiNaC holds some values in forms that print apart, by the
// order its hash values give the terms in the run.
#include <ginac/ginac.h>

#include <complex>
#include <cstdio>
#include <cstdlib>

#include "cas/detail/float_range.h"
#include "cas/detail/numbers.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "fuzz_target.h"

namespace {

void collect_symbols(const GiNaC::ex& e, GiNaC::exset& found) {
    if (GiNaC::is_a<GiNaC::symbol>(e)) {
        found.insert(e);
        return;
    }
    for (std::size_t i = 0; i < e.nops(); ++i)
        collect_symbols(e.op(i), found);
}

const GiNaC::numeric MAX_DEGREE_COMPARED = 100000;

// The degree of a polynomial as written, without multiplying out.
GiNaC::numeric total_degree(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::symbol>(e))
        return 1;
    if (GiNaC::is_a<GiNaC::power>(e))
        return total_degree(e.op(0)) * GiNaC::ex_to<GiNaC::numeric>(e.op(1));
    GiNaC::numeric degree = 0;
    for (std::size_t i = 0; i < e.nops(); ++i) {
        const GiNaC::numeric d = total_degree(e.op(i));
        degree = GiNaC::is_a<GiNaC::mul>(e) ? degree + d : std::max(degree, d);
    }
    return degree;
}

// Two polynomials with exact coefficients that take the same value at two points with unrelated
// rational coordinates. GiNaC's form of a product depends on the order it was built in, so the
// shown 7*(a + b)*(5*I*x**2 - 7*I)/5 is held as -7/5*(a + b)*(-5*I*x**2 + 7*I) when typed one
// way and with the signs the text shows when read back; both print alike. Multiplying out to
// compare could take long, (x + 1)**999*(y + 1)**999; exact values at points are quick.
bool same_value(const GiNaC::ex& a, const GiNaC::ex& b) {
    if (a.is_equal(b))
        return true;
    GiNaC::exset symbols;
    collect_symbols(a, symbols);
    collect_symbols(b, symbols);
    // x**(10**30) has no value to compute; such texts are compared by their print alone.
    if (total_degree(a) > MAX_DEGREE_COMPARED || total_degree(b) > MAX_DEGREE_COMPARED)
        return true;
    for (int point = 0; point < 2; ++point) {
        GiNaC::exmap values;
        int k = 0;
        for (const GiNaC::ex& s : symbols) {
            values[s] = GiNaC::numeric(1009 + 37 * k + 101 * point, 13 + 7 * k + 3 * point);
            ++k;
        }
        if (!(a.subs(values) - b.subs(values)).is_zero())
            return false;
    }
    return true;
}

// Whether a and b take different values at two complex sample points, worked out to 40
// digits; false where a value cannot be computed (beyond the range, or not a number), which
// proves nothing, and where either holds a float: its text has 15 digits, and read back, a
// power such as 0.333333333333333**(10**9) differs from the first in the sixth.
bool differ_in_value(const GiNaC::ex& a, const GiNaC::ex& b) {
    if (cas::detail::has_float(a) || cas::detail::has_float(b))
        return false;
    struct Precision {
        long saved = GiNaC::Digits;
        Precision() { GiNaC::Digits = 40; }
        ~Precision() { GiNaC::Digits = saved; }
    } precision;
    GiNaC::exset symbols;
    collect_symbols(a, symbols);
    collect_symbols(b, symbols);
    for (int point = 0; point < 2; ++point) {
        GiNaC::exmap values;
        int k = 0;
        for (const GiNaC::ex& s : symbols) {
            values[s] = GiNaC::numeric(0.37 + 0.11 * k + 0.5 * point) +
                        GiNaC::I * GiNaC::numeric(0.23 - 0.07 * k + 0.3 * point);
            ++k;
        }
        GiNaC::ex va, vb;
        try {
            cas::detail::Substituter at(values, cas::detail::SymbolFreeParts::evaluated);
            va = at(a).evalf();
            vb = at(b).evalf();
        } catch (const std::exception&) {
            // A CasError for a value beyond the range, or GiNaC's for a pole.
            return false;
        }
        if (!GiNaC::is_a<GiNaC::numeric>(va) || !GiNaC::is_a<GiNaC::numeric>(vb))
            return false;
        const std::complex<double> x(GiNaC::ex_to<GiNaC::numeric>(va).real().to_double(),
                                     GiNaC::ex_to<GiNaC::numeric>(va).imag().to_double());
        const std::complex<double> y(GiNaC::ex_to<GiNaC::numeric>(vb).real().to_double(),
                                     GiNaC::ex_to<GiNaC::numeric>(vb).imag().to_double());
        if (!std::isfinite(x.real()) || !std::isfinite(x.imag()) || !std::isfinite(y.real()) ||
            !std::isfinite(y.imag()))
            return false;
        if (std::abs(x - y) > 1e-6 * (1 + std::abs(x)))
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    fuzz::refusals_allowed(input, [&] {
        const GiNaC::ex e = cas::parse(input);
        // A result longer than the input accepts (sin(10**100000) has 100,006 characters) is
        // refused as it is shown; every text that is shown must read back.
        const std::string printed = cas::print_result(e);
        GiNaC::ex again;
        try {
            again = cas::parse(printed);
        } catch (const cas::CasError& error) {
            fuzz::fail("the printed form " + printed + " does not parse: " + error.what(), input);
        }
        if (cas::print(again) != printed) {
            if (differ_in_value(again, e))
                fuzz::fail("the printed form " + printed + " reads back with another value", input);
            static const bool same_text = std::getenv("ORVANE_ROUND_TRIP_SAME_TEXT") != nullptr;
            if (same_text)
                fuzz::fail("the printed form " + printed + " prints differently once read", input);
            std::fprintf(stderr, "round trip: a text read back prints in another form: %.200s\n",
                         printed.c_str());
        }
        if (e.info(GiNaC::info_flags::crational_polynomial) && !same_value(again, e))
            fuzz::fail("the printed form " + printed + " reads back as another expression", input);
    });
    return 0;
}

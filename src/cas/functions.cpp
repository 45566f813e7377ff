#include "cas/functions.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "cas/algebra.h"

namespace cas {

namespace {

using GiNaC::ex;
using Arguments = std::span<const ex>;
using detail::KernelSet;

// GiNaC writes abs(exp(u)) as exp(real_part(u)), and abs(c**u) as abs(c)**real_part(u) where c
// is positive or u real. The printer writes abs(w)**2, which GiNaC holds as w*conjugate(w), with
// the abs of each factor of w. So the real part of each such u in a factor of e is bounded. A
// power w**r with a real number r is abs(w)**r, and w is looked at the same way: the abs of
// (7**u*y)**(-1.0) is shown as 1/abs(7**u*y).
void check_abs_limits(const ex& e) {
    const auto check = [](const ex& f) {
        if (is_call_of(f, "exp")) {
            check_real_part_limits(f.op(0));
        } else if (GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<GiNaC::numeric>(f.op(1))) {
            if (GiNaC::ex_to<GiNaC::numeric>(f.op(1)).is_real())
                check_abs_limits(f.op(0));
        } else if (GiNaC::is_a<GiNaC::power>(f) && (f.op(0).info(GiNaC::info_flags::positive) ||
                                                    f.op(1).info(GiNaC::info_flags::real))) {
            check_real_part_limits(f.op(1));
        }
    };
    if (GiNaC::is_a<GiNaC::mul>(e)) {
        for (const ex& f : e)
            check(f);
    } else {
        check(e);
    }
}

// What GiNaC made of a real part or an abs, refused when it is too large written out, with the
// calls of abs it made taken apart as abs_of takes them: the real part of sqrt(-x) holds
// sqrt(abs(-x)), which was shown so and read back as sqrt(abs(x)).
ex checked_size(const ex& e) {
    check_unrolled_size(e);
    return abs_factors_out(e);
}

// Real IEEE arithmetic for the scalar forms: a negative logarithm is NaN, as in the kernels.
double real_log(double v) {
    // Zero gives minus infinity. The entry for log(x, b) shares this function, which sees one
    // value and no base.
    return std::log(v);
}

constexpr ElementaryFunction TABLE[] = {
    {"sin", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::sin(a[0]); }, &KernelSet::sin,
     [](double v) { return std::sin(v); }, "\\sin",
     [](const ex& t) -> std::vector<ex> {
         return {GiNaC::asin(t), GiNaC::Pi - GiNaC::asin(t)};
     },
     Branches::Periodic},
    {"cos", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::cos(a[0]); }, &KernelSet::cos,
     [](double v) { return std::cos(v); }, "\\cos",
     [](const ex& t) -> std::vector<ex> {
         return {GiNaC::acos(t), 2 * GiNaC::Pi - GiNaC::acos(t)};
     },
     Branches::Periodic},
    {"tan", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::tan(a[0]); }, &KernelSet::tan,
     [](double v) { return std::tan(v); }, "\\tan",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::atan(t)}; }, Branches::Periodic},
    {"cot", Form::Rewritten, 1, [](Arguments a) -> ex { return 1 / GiNaC::tan(a[0]); }, nullptr,
     [](double v) { return 1 / std::tan(v); }, "\\cot", nullptr, Branches::Periodic},
    {"sec", Form::Rewritten, 1, [](Arguments a) -> ex { return 1 / GiNaC::cos(a[0]); }, nullptr,
     [](double v) { return 1 / std::cos(v); }, "\\sec", nullptr, Branches::Periodic},
    {"csc", Form::Rewritten, 1, [](Arguments a) -> ex { return 1 / GiNaC::sin(a[0]); }, nullptr,
     [](double v) { return 1 / std::sin(v); }, "\\csc", nullptr, Branches::Periodic},
    {"asin", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::asin(a[0]); }, &KernelSet::asin,
     [](double v) { return std::asin(v); }, "\\arcsin",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::sin(t)}; }, Branches::Single},
    {"acos", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::acos(a[0]); }, &KernelSet::acos,
     [](double v) { return std::acos(v); }, "\\arccos",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::cos(t)}; }, Branches::Single},
    {"atan", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::atan(a[0]); }, &KernelSet::atan,
     [](double v) { return std::atan(v); }, "\\arctan",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::tan(t)}; }, Branches::Single},
    {"sinh", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::sinh(a[0]); }, &KernelSet::sinh,
     [](double v) { return std::sinh(v); }, "\\sinh",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::asinh(t)}; }, Branches::Single},
    {"cosh", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::cosh(a[0]); }, &KernelSet::cosh,
     [](double v) { return std::cosh(v); }, "\\cosh",
     [](const ex& t) -> std::vector<ex> {
         return {-GiNaC::acosh(t), GiNaC::acosh(t)};
     },
     Branches::Mirrored},
    {"tanh", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::tanh(a[0]); }, &KernelSet::tanh,
     [](double v) { return std::tanh(v); }, "\\tanh",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::atanh(t)}; }, Branches::Single},
    {"asinh", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::asinh(a[0]); },
     &KernelSet::asinh, [](double v) { return std::asinh(v); }, "\\operatorname{asinh}",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::sinh(t)}; }, Branches::Single},
    {"acosh", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::acosh(a[0]); },
     &KernelSet::acosh, [](double v) { return std::acosh(v); }, "\\operatorname{acosh}",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::cosh(t)}; }, Branches::Single},
    {"atanh", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::atanh(a[0]); },
     &KernelSet::atanh, [](double v) { return std::atanh(v); }, "\\operatorname{atanh}",
     [](const ex& t) -> std::vector<ex> { return {GiNaC::tanh(t)}; }, Branches::Single},
    {"exp", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::exp(a[0]); }, &KernelSet::exp,
     [](double v) { return std::exp(v); }, "\\exp",
     [](const ex& t) -> std::vector<ex> {
         if (t.is_zero())
             return {};
         return {GiNaC::log(t)};
     },
     Branches::Single},
    {"log", Form::Kernel, 1, [](Arguments a) -> ex { return GiNaC::log(a[0]); }, &KernelSet::log,
     real_log, "\\log", [](const ex& t) -> std::vector<ex> { return {GiNaC::exp(t)}; },
     Branches::Single},
    // log(x, b): the logarithm of x to base b.
    {"log", Form::Rewritten, 2,
     [](Arguments a) -> ex { return GiNaC::log(a[0]) / GiNaC::log(a[1]); }, nullptr, real_log,
     "\\log", nullptr, Branches::Single},
    {"ln", Form::Rewritten, 1, [](Arguments a) -> ex { return GiNaC::log(a[0]); }, nullptr,
     real_log, "\\ln", nullptr, Branches::Single},
    {"sqrt", Form::Rewritten, 1, [](Arguments a) -> ex { return GiNaC::sqrt(a[0]); },
     &KernelSet::sqrt, [](double v) { return std::sqrt(v); }, "\\sqrt", nullptr, Branches::Single},
    // GiNaC writes |exp(u)| as exp(real_part(u)), |2**u| as 2**real_part(u), and
    // |exp(exp(u))| as exp(cos(imag_part(u))*exp(real_part(u))); the numeric forms take real
    // values, whose real part is themselves and whose imaginary part is 0.
    {"real_part", Form::Kernel, 1,
     [](Arguments a) -> ex {
         check_real_part_limits(a[0]);
         return checked_size(GiNaC::real_part_function(a[0]));
     },
     nullptr, [](double v) { return v; }, "\\operatorname{Re}", nullptr, Branches::Single},
    {"imag_part", Form::Kernel, 1,
     [](Arguments a) -> ex {
         check_real_part_limits(a[0]);
         return checked_size(GiNaC::imag_part_function(a[0]));
     },
     nullptr, [](double v) { return v * 0 + 0; }, "\\operatorname{Im}", nullptr, Branches::Single},
    // Real parts of powers of complex bases hold the argument atan2(imag_part(u), real_part(u)).
    {"atan2", Form::Kernel, 2, [](Arguments a) -> ex { return GiNaC::atan2(a[0], a[1]); }, nullptr,
     nullptr, "\\operatorname{atan2}", nullptr, Branches::Single, &KernelSet::atan2,
     [](double y, double x) { return std::atan2(y, x); }},
    // Its real parts are bounded by check_abs_limits.
    {"abs", Form::Kernel, 1, [](Arguments a) -> ex { return checked_abs(a[0]); }, &KernelSet::abs,
     [](double v) { return std::fabs(v); }, "",
     [](const ex& t) -> std::vector<ex> {
         return {t, -t};
     },
     Branches::Mirrored},
};

}  // namespace

std::span<const ElementaryFunction> elementary_functions() {
    return TABLE;
}

// Both name and arity must match: log with one argument finds the kernel entry, with two the
// quotient of logarithms, and with three nothing.
const ElementaryFunction* find_function(std::string_view name, int arity) {
    for (const ElementaryFunction& f : TABLE) {
        // The loop variable must stay a reference, since the address returned has to be that of
        // the table's entry and not of a local copy.
        if (f.name == name && f.arity == arity)
            return &f;
    }
    return nullptr;
}

int fewest_arguments(std::string_view name) {
    int fewest = 0;
    for (const ElementaryFunction& f : TABLE) {
        if (f.name == name && (fewest == 0 || f.arity < fewest))
            fewest = f.arity;
    }
    return fewest;
}

// True does not promise that find_function succeeds: sin is a known name, but sin with two
// arguments has no entry.
bool is_function_name(std::string_view name) {
    return std::any_of(std::begin(TABLE), std::end(TABLE),
                       [&](const ElementaryFunction& f) { return f.name == name; });
}

namespace {

// A number, a constant, or a number's power such as sqrt(-2): a factor whose abs is known.
bool is_constant_factor(const ex& f) {
    const auto plain = [](const ex& e) {
        return GiNaC::is_a<GiNaC::numeric>(e) || GiNaC::is_a<GiNaC::constant>(e);
    };
    return plain(f) ||
           (GiNaC::is_a<GiNaC::power>(f) && plain(f.op(0)) && GiNaC::is_a<GiNaC::numeric>(f.op(1)));
}

// A power with a real exponent of a product holding such a factor: sqrt(-x), whose abs is
// sqrt(abs(x)).
bool is_power_of_constant_multiple(const ex& f) {
    return GiNaC::is_a<GiNaC::power>(f) && GiNaC::is_a<GiNaC::numeric>(f.op(1)) &&
           GiNaC::ex_to<GiNaC::numeric>(f.op(1)).is_real() && GiNaC::is_a<GiNaC::mul>(f.op(0)) &&
           std::any_of(f.op(0).begin(), f.op(0).end(), is_constant_factor);
}

bool comes_out_of_abs(const ex& f) {
    return is_constant_factor(f) || is_power_of_constant_multiple(f);
}

// Whether abs_of takes u apart rather than leaving it to GiNaC.
bool abs_takes_apart(const ex& u) {
    return is_power_of_constant_multiple(u) ||
           (GiNaC::is_a<GiNaC::mul>(u) && std::any_of(u.begin(), u.end(), comes_out_of_abs));
}

}  // namespace

GiNaC::ex checked_abs(const GiNaC::ex& u) {
    check_abs_limits(u);
    return checked_size(abs_of(u));
}

GiNaC::ex abs_factors_out(const GiNaC::ex& e) {
    // Each shared part is rebuilt once; an entry holds its part, so no address is reused.
    struct Walk : GiNaC::map_function {
        std::unordered_map<const GiNaC::basic*, std::pair<ex, ex>> done;
        ex operator()(const ex& part) override {
            if (part.nops() == 0)
                return part;
            const GiNaC::basic* key = &GiNaC::ex_to<GiNaC::basic>(part);
            if (const auto found = done.find(key); found != done.end())
                return found->second.second;
            ex out;
            try {
                out = part.map(*this);
            } catch (const std::domain_error&) {
                // Rebuilt, GiNaC evaluates again an abs that abs_of held because evaluating it
                // fails: the real part of a power inside took log(0). It stays as it is.
                out = part;
            }
            if (is_call_of(out, "abs") && abs_takes_apart(out.op(0)))
                out = abs_of(out.op(0));
            done.emplace(key, std::pair{part, out});
            return out;
        }
    } walk;
    return walk(e);
}

GiNaC::ex abs_of(const GiNaC::ex& u) {
    // The factors without symbols come out, as a reader expects: abs(-3*x) is 3*abs(x) and
    // abs(sqrt(-2)*x) is sqrt(2)*abs(x). GiNaC keeps them in, and abs(x*sqrt(-2))**6 was held
    // with the conjugate of the root.
    if (GiNaC::is_a<GiNaC::mul>(u) && std::any_of(u.begin(), u.end(), comes_out_of_abs)) {
        ex out = 1;
        ex rest = 1;
        for (const ex& f : u) {
            if (comes_out_of_abs(f))
                out *= abs_of(f);
            else
                rest *= f;
        }
        return out * abs_of(rest);
    }
    // abs(w**r) is abs(w)**r for a real r, as GiNaC has it, with w's factors out as above:
    // abs(sqrt(-x)) is sqrt(abs(x)).
    if (is_power_of_constant_multiple(u))
        return GiNaC::pow(abs_of(u.op(0)), u.op(1));
    try {
        return GiNaC::abs(u);
    } catch (const std::domain_error&) {
        return GiNaC::abs(u).hold();
    }
}

// Compares with GiNaC's own name and never consults the table, so it also works for functions
// without an entry. A square root is held as a power, not a function, and gives false for any
// name.
bool is_call_of(const GiNaC::ex& e, std::string_view name) {
    // The type test must come first, because ex_to is a cast that does not check the type itself.
    return GiNaC::is_a<GiNaC::function>(e) && GiNaC::ex_to<GiNaC::function>(e).get_name() == name;
}

const ElementaryFunction* kernel_function(const GiNaC::ex& e) {
    if (!GiNaC::is_a<GiNaC::function>(e))
        return nullptr;
    const std::string& name = GiNaC::ex_to<GiNaC::function>(e).get_name();
    for (const ElementaryFunction& f : TABLE) {
        if (f.form == Form::Kernel && f.name == name && f.arity == static_cast<int>(e.nops()))
            return &f;
    }
    return nullptr;
}

}  // namespace cas

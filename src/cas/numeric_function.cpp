#include "cas/numeric_function.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "cas/detail/float_range.h"
#include "cas/detail/kernels.h"
#include "cas/error.h"
#include "cas/functions.h"

namespace cas {

namespace detail {

// A stack machine over blocks of samples: every instruction reads its operands from the top of
// the stack and leaves its result there.
enum class Op {
    Variable,      // push the samples of variable `index`
    Constant,      // push `value` at every sample
    Unary,         // top := unary(top)
    Binary,        // second := binary(second, top); pop
    Scalar,        // top := scalar(top, value)
    IntegerPower,  // top := top ** index, index > 1
};

struct Instruction {
    Op op;
    int index = 0;
    double value = 0;
    UnaryKernel unary = nullptr;
    BinaryKernel binary = nullptr;
    ScalarKernel scalar = nullptr;
};

struct Program;

// A subexpression of one variable in a grid program, computed once along that variable's axis.
struct Derived {
    int axis;  // 0: the first variable (columns), 1: the second (rows)
    std::shared_ptr<const Program> program;
};

struct Program {
    std::vector<Instruction> code;
    int max_depth = 0;
    bool constant = false;  // no variable occurs: `constant_value` everywhere
    double constant_value = 0;
    // Grid programs only: variables from index 2 on are these subexpressions.
    std::vector<Derived> derived;
    // Functions of two variables: the program for grids, with sin(x)*cos(y) split into sin(x)
    // along the x axis and cos(y) along the y axis, so that only the product runs per sample.
    std::shared_ptr<const Program> grid;
};

}  // namespace detail

namespace {

using detail::Instruction;
using detail::KernelSet;
using detail::Op;
using GiNaC::ex;
using GiNaC::is_a;

// Samples per block: large enough to amortise the dispatch, small enough that the stack of
// blocks stays in the first-level cache.
constexpr std::size_t BLOCK = 512;

void collect_symbols(const ex& e, std::map<std::string, GiNaC::symbol>& found) {
    if (is_a<GiNaC::symbol>(e)) {
        const auto& s = GiNaC::ex_to<GiNaC::symbol>(e);
        found.emplace(s.get_name(), s);
        return;
    }
    for (const ex& op : e)
        collect_symbols(op, found);
}

// The value of an expression without variables; NaN when it is not real, as in real IEEE
// arithmetic (sqrt(-1), log(-1)). Nothing when its value lies beyond GiNaC's floats: such an
// expression is computed in doubles like the rest, giving an infinity or 0.
std::optional<double> constant_value(const ex& e) {
    try {
        const ex v = detail::bounded_evalf(e);
        if (!is_a<GiNaC::numeric>(v))
            return std::numeric_limits<double>::quiet_NaN();
        const auto& n = GiNaC::ex_to<GiNaC::numeric>(v);
        if (!n.is_real())
            return std::numeric_limits<double>::quiet_NaN();
        return n.to_double();
    } catch (const CasError&) {
        return std::nullopt;
    } catch (const std::exception&) {
        return std::numeric_limits<double>::quiet_NaN();
    }
}

// What a program runs over: samples given one by one, or a grid, for which subexpressions of
// one variable are lifted out and computed once along their axis.
enum class Layout { Samples, Grid };

class Compiler {
  public:
    Compiler(const std::vector<GiNaC::symbol>& variables, const KernelSet& kernels,
             Layout layout = Layout::Samples)
        : variables_(variables), k_(kernels), separate_(layout == Layout::Grid) {}

    detail::Program run(const ex& e) {
        detail::Program program;
        if (foldable(e)) {
            program.constant = true;
            program.constant_value = *constant_value(e);
            return program;
        }
        compile(e);
        program.code = std::move(code_);
        program.max_depth = max_depth_;
        program.derived = std::move(derived_);
        return program;
    }

  private:
    // The index of the only variable e depends on, or -1.
    int only_variable(const ex& e) const {
        int found = -1;
        for (std::size_t k = 0; k < variables_.size(); ++k) {
            if (e.has(variables_[k])) {
                if (found >= 0)
                    return -1;
                found = static_cast<int>(k);
            }
        }
        return found;
    }

    // Subexpressions without variables become one number, unless their value lies beyond
    // GiNaC's floats.
    bool foldable(const ex& e) const {
        return !depends_on_variables(e) && constant_value(e).has_value();
    }

    bool depends_on_variables(const ex& e) const {
        for (const auto& v : variables_) {
            if (e.has(v))
                return true;
        }
        return false;
    }

    void emit(const Instruction& i) {
        code_.push_back(i);
        if (i.op == Op::Variable || i.op == Op::Constant) {
            max_depth_ = std::max(max_depth_, ++depth_);
        } else if (i.op == Op::Binary) {
            --depth_;
        }
    }

    void push_constant(double c) { emit({Op::Constant, 0, c}); }
    void unary(detail::UnaryKernel f) { emit({Op::Unary, 0, 0, f}); }
    void binary(detail::BinaryKernel f) { emit({Op::Binary, 0, 0, nullptr, f}); }
    void scalar(detail::ScalarKernel f, double c) { emit({Op::Scalar, 0, c, nullptr, nullptr, f}); }

    void compile(const ex& e) {
        if (foldable(e) || is_a<GiNaC::numeric>(e) || is_a<GiNaC::constant>(e)) {
            push_constant(constant_value(e).value_or(std::numeric_limits<double>::quiet_NaN()));
            return;
        }
        if (separate_ && !is_a<GiNaC::symbol>(e)) {
            const int k = only_variable(e);
            if (k >= 0) {
                const std::vector<GiNaC::symbol> one = {variables_[k]};
                auto sub = std::make_shared<detail::Program>(Compiler(one, k_).run(e));
                derived_.push_back({k, std::move(sub)});
                emit({Op::Variable, static_cast<int>(variables_.size() + derived_.size() - 1)});
                return;
            }
        }
        if (is_a<GiNaC::symbol>(e)) {
            for (std::size_t k = 0; k < variables_.size(); ++k) {
                if (e.is_equal(variables_[k])) {
                    emit({Op::Variable, static_cast<int>(k)});
                    return;
                }
            }
        }
        if (is_a<GiNaC::add>(e))
            return sum(e);
        if (is_a<GiNaC::mul>(e))
            return product(e);
        if (is_a<GiNaC::power>(e))
            return power(e.op(0), e.op(1));
        if (is_a<GiNaC::function>(e))
            return function(GiNaC::ex_to<GiNaC::function>(e));
        throw CasError("cannot evaluate numerically: the expression is not a function of numbers");
    }

    // Terms with variables one after the other; the constant ones folded into one number.
    void sum(const ex& e) {
        double constant = 0;
        bool first = true;
        for (const ex& term : e) {
            if (foldable(term)) {
                constant += *constant_value(term);
                continue;
            }
            // a - b instead of a + (-1)*b
            const bool negated = is_a<GiNaC::mul>(term) && term.op(term.nops() - 1).is_equal(-1);
            const ex magnitude = negated ? -term : term;
            compile(magnitude);
            if (first) {
                if (negated)
                    scalar(k_.multiply_scalar, -1);
                first = false;
            } else {
                binary(negated ? k_.subtract : k_.add);
            }
        }
        // Every term folded although the whole sum did not (its exact value lies beyond
        // GiNaC's floats): the sum is the one number of the doubles.
        if (first)
            push_constant(constant);
        else if (constant != 0 || std::isnan(constant))
            scalar(k_.add_scalar, constant);
    }

    // Factors with variables multiplied; reciprocal powers divide; constants folded.
    void product(const ex& e) {
        double constant = 1;
        bool first = true;
        for (const ex& factor : e) {
            if (foldable(factor)) {
                constant *= *constant_value(factor);
                continue;
            }
            const bool reciprocal = is_a<GiNaC::power>(factor) &&
                                    is_a<GiNaC::numeric>(factor.op(1)) &&
                                    GiNaC::ex_to<GiNaC::numeric>(factor.op(1)).is_real() &&
                                    GiNaC::ex_to<GiNaC::numeric>(factor.op(1)).is_negative();
            if (reciprocal) {
                power(factor.op(0), -factor.op(1));
                if (first) {
                    scalar(k_.scalar_over, 1);
                    first = false;
                } else {
                    binary(k_.divide);
                }
                continue;
            }
            compile(factor);
            if (first) {
                first = false;
            } else {
                binary(k_.multiply);
            }
        }
        if (first)
            push_constant(constant);
        else if (constant != 1)
            scalar(k_.multiply_scalar, constant);
    }

    void power(const ex& base, const ex& exponent) {
        if (is_a<GiNaC::numeric>(exponent) && GiNaC::ex_to<GiNaC::numeric>(exponent).is_real()) {
            const auto& n = GiNaC::ex_to<GiNaC::numeric>(exponent);
            compile(base);
            if (n.is_integer() && n.is_pos_integer() && n <= 16) {
                const int m = n.to_int();
                if (m > 1)
                    emit({Op::IntegerPower, m});
            } else if (n.is_integer() && n.is_negative() && n >= -16) {
                const int m = -n.to_int();
                if (m > 1)
                    emit({Op::IntegerPower, m});
                scalar(k_.scalar_over, 1);
            } else if (n.is_equal(GiNaC::numeric(1, 2))) {
                unary(k_.sqrt);
            } else if (n.is_equal(GiNaC::numeric(-1, 2))) {
                unary(k_.sqrt);
                scalar(k_.scalar_over, 1);
            } else {
                scalar(k_.pow_scalar, n.to_double());
            }
            return;
        }
        if (foldable(base)) {
            compile(exponent);
            scalar(k_.scalar_pow, *constant_value(base));
            return;
        }
        compile(base);
        compile(exponent);
        binary(k_.pow);
    }

    void function(const GiNaC::function& f) {
        const ElementaryFunction* entry = kernel_function(f);
        // The values here are real: a real part is the value itself, and an imaginary part
        // is +0 where the value is defined (a NaN stays one): atan2(-0, -1) would be -pi.
        if (entry && entry->name == "real_part") {
            compile(f.op(0));
            return;
        }
        if (entry && entry->name == "imag_part") {
            compile(f.op(0));
            scalar(k_.multiply_scalar, 0);
            scalar(k_.add_scalar, 0);
            return;
        }
        if (entry && entry->binary_kernel) {
            compile(f.op(0));
            compile(f.op(1));
            binary(k_.*(entry->binary_kernel));
            return;
        }
        if (!entry || !entry->kernel) {
            throw CasError("cannot evaluate numerically: the function " + f.get_name() +
                           " has no numeric form");
        }
        compile(f.op(0));
        unary(k_.*(entry->kernel));
    }

    const std::vector<GiNaC::symbol>& variables_;
    const KernelSet& k_;
    const bool separate_;
    std::vector<detail::Derived> derived_;
    std::vector<Instruction> code_;
    int depth_ = 0;
    int max_depth_ = 0;
};

std::size_t padded(std::size_t n) {
    return (n + detail::KERNEL_PAD - 1) / detail::KERNEL_PAD * detail::KERNEL_PAD;
}

// Where the samples of the variables come from: one flat array per variable, or, for a grid
// whose rows follow the second axis, one array per variable along its axis.
struct Samples {
    std::vector<std::span<const double>> columns;
    std::vector<int> axis;  // grids only: 0 along a row, 1 down the rows
    std::size_t nx = 0;     // grids only: samples per row

    void load(int variable, std::size_t start, std::size_t count, double* out) const {
        const std::span<const double> values = columns[variable];
        if (axis.empty()) {
            std::memcpy(out, values.data() + start, count * sizeof(double));
            return;
        }
        // Row by row: a run of the row's values, or the row's one value repeated.
        std::size_t row = start / nx, column = start % nx;
        for (std::size_t done = 0; done < count;) {
            const std::size_t run = std::min(nx - column, count - done);
            if (axis[variable] == 0) {
                std::memcpy(out + done, values.data() + column, run * sizeof(double));
            } else {
                std::fill_n(out + done, run, values[row]);
            }
            done += run;
            column = 0;
            ++row;
        }
    }
};

// Runs the program over samples [start, start + count) into out.
// Stack slots are `stride` doubles apart.
void run_block(const detail::Program& program, const Samples& samples, std::size_t start,
               std::size_t count, double* stack, std::size_t stride, double* out) {
    const std::size_t n = padded(count);
    int top = -1;
    auto slot = [&](int i) { return stack + static_cast<std::size_t>(i) * stride; };
    for (const Instruction& i : program.code) {
        switch (i.op) {
            case Op::Variable: {
                double* s = slot(++top);
                samples.load(i.index, start, count, s);
                std::fill(s + count, s + n, 0.0);
                break;
            }
            case Op::Constant: {
                double* s = slot(++top);
                std::fill(s, s + n, i.value);
                break;
            }
            case Op::Unary:
                i.unary(slot(top), slot(top), n);
                break;
            case Op::Binary:
                --top;
                i.binary(slot(top), slot(top + 1), slot(top), n);
                break;
            case Op::Scalar:
                i.scalar(slot(top), i.value, slot(top), n);
                break;
            case Op::IntegerPower: {
                // Square and multiply; the slot above the top is free scratch space.
                double* base = slot(top + 1);
                double* result = slot(top);
                std::memcpy(base, result, n * sizeof(double));
                const auto& k = detail::best_kernels();
                int m = i.index - 1;
                while (m > 0) {
                    if (m & 1)
                        k.multiply(result, base, result, n);
                    m >>= 1;
                    if (m > 0)
                        k.multiply(base, base, base, n);
                }
                break;
            }
        }
    }
    std::memcpy(out, slot(0), count * sizeof(double));
}

}  // namespace

NumericFunction::NumericFunction(const GiNaC::ex& e, std::vector<GiNaC::symbol> variables)
    : variables_(std::move(variables)) {
    std::map<std::string, GiNaC::symbol> found;
    collect_symbols(e, found);
    for (const auto& entry : found) {
        const GiNaC::symbol& s = entry.second;
        const bool known = std::any_of(variables_.begin(), variables_.end(),
                                       [&](const GiNaC::symbol& v) { return v.is_equal(s); });
        if (!known) {
            throw CasError("cannot evaluate numerically: the expression contains the symbol " +
                           entry.first);
        }
    }
    const auto& kernels = detail::best_kernels();
    program_ = std::make_unique<detail::Program>(Compiler(variables_, kernels).run(e));
    if (variables_.size() == 2) {
        program_->grid =
            std::make_shared<detail::Program>(Compiler(variables_, kernels, Layout::Grid).run(e));
    }
}

NumericFunction::~NumericFunction() = default;
NumericFunction::NumericFunction(const NumericFunction& other)
    : variables_(other.variables_), program_(std::make_unique<detail::Program>(*other.program_)) {}
NumericFunction& NumericFunction::operator=(const NumericFunction& other) {
    if (this != &other) {
        variables_ = other.variables_;
        program_ = std::make_unique<detail::Program>(*other.program_);
    }
    return *this;
}
NumericFunction::NumericFunction(NumericFunction&& other) noexcept = default;
NumericFunction& NumericFunction::operator=(NumericFunction&& other) noexcept = default;

namespace {

std::vector<double> run(const detail::Program& program, const Samples& samples, std::size_t n) {
    if (program.constant)
        return std::vector<double>(n, program.constant_value);
    std::vector<double> out(n);
    // One slot more than the deepest stack: scratch space for powers. Short runs (a single
    // point) get short slots.
    const std::size_t stride = padded(std::min(BLOCK, n));
    std::vector<double> stack(static_cast<std::size_t>(program.max_depth + 1) * stride);
    for (std::size_t start = 0; start < n; start += BLOCK) {
        const std::size_t count = std::min(BLOCK, n - start);
        run_block(program, samples, start, count, stack.data(), stride, out.data() + start);
    }
    return out;
}

}  // namespace

std::vector<double> NumericFunction::evaluate(
    const std::vector<std::span<const double>>& inputs) const {
    if (inputs.size() != variables_.size()) {
        throw CasError("the numeric function needs " + std::to_string(variables_.size()) +
                       " sample arrays, got " + std::to_string(inputs.size()));
    }
    const std::size_t n = inputs.empty() ? 1 : inputs.front().size();
    for (const auto& input : inputs) {
        if (input.size() != n)
            throw CasError("the sample arrays differ in length");
    }
    return run(*program_, Samples{inputs, {}, 0}, n);
}

std::vector<double> NumericFunction::evaluate(std::span<const double> x) const {
    return evaluate(std::vector<std::span<const double>>{x});
}

std::vector<double> NumericFunction::evaluate_grid(std::span<const double> xs,
                                                   std::span<const double> ys) const {
    if (variables_.size() != 2) {
        throw CasError("a grid needs a numeric function of two variables");
    }
    const detail::Program& grid = *program_->grid;
    Samples samples{{xs, ys}, {0, 1}, xs.size()};
    // The subexpressions of one variable, along their axes; kept alive for the grid run.
    std::vector<std::vector<double>> derived;
    derived.reserve(grid.derived.size());
    for (const auto& d : grid.derived) {
        const std::span<const double> along = d.axis == 0 ? xs : ys;
        derived.push_back(run(*d.program, Samples{{along}, {}, 0}, along.size()));
        samples.columns.emplace_back(derived.back());
        samples.axis.push_back(d.axis);
    }
    return run(grid, samples, xs.size() * ys.size());
}

double NumericFunction::evaluate_at(std::span<const double> point) const {
    std::vector<std::span<const double>> inputs;
    for (std::size_t k = 0; k < point.size(); ++k)
        inputs.emplace_back(point.subspan(k, 1));
    return evaluate(inputs).front();
}

std::vector<double> linspace(double start, double end, int count) {
    if (count < 1)
        return {};
    if (count == 1)
        return {start};
    std::vector<double> out(static_cast<std::size_t>(count));
    const double step = (end - start) / (count - 1);
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = start + i * step;
    // Exactly the end, whatever the rounding of the steps.
    out.back() = end;
    return out;
}

}  // namespace cas

#pragma once
// An expression compiled once into an evaluator over arrays of doubles. Evaluation follows real
// IEEE arithmetic: sqrt or log of a negative number gives NaN, 1/0 gives infinity, and nothing
// throws once the function is built.
#include <ginac/ginac.h>

#include <memory>
#include <span>
#include <vector>

namespace cas {

namespace detail {
struct Program;
}

class NumericFunction {
  public:
    // Throws CasError when e holds a symbol that is not one of the variables, or something that
    // has no numeric value.
    NumericFunction(const GiNaC::ex& e, std::vector<GiNaC::symbol> variables);
    ~NumericFunction();
    NumericFunction(const NumericFunction& other);
    NumericFunction& operator=(const NumericFunction& other);
    NumericFunction(NumericFunction&& other) noexcept;
    NumericFunction& operator=(NumericFunction&& other) noexcept;

    // inputs[k] holds the samples of variables[k], all of one length n; returns n values.
    // Throws CasError when the number of inputs or their lengths do not match.
    std::vector<double> evaluate(const std::vector<std::span<const double>>& inputs) const;
    // One variable: the values at each sample.
    std::vector<double> evaluate(std::span<const double> x) const;
    // Two variables over a grid: rows follow y, columns follow x; row-major, ys.size() rows of
    // xs.size() values.
    std::vector<double> evaluate_grid(std::span<const double> xs, std::span<const double> ys) const;
    // A single point, one value per variable.
    double evaluate_at(std::span<const double> point) const;

    const std::vector<GiNaC::symbol>& variables() const { return variables_; }

  private:
    std::vector<GiNaC::symbol> variables_;
    std::unique_ptr<detail::Program> program_;
};

// count evenly spaced values from start to end, both ends included; {start} when count is 1,
// empty when count < 1.
std::vector<double> linspace(double start, double end, int count);

}  // namespace cas

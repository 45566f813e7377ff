#pragma once
#include <utility>

namespace figure {

// A usable range for data from `lo` to `hi`: the same range unless it is empty or as narrow as
// the rounding of its values (span at most 1e-12 of their magnitude). Such a range is widened
// to its centre c ± 0.1 × |c|, or to ±0.1 when c is 0, so that c lies in the middle.
std::pair<double, double> nonsingular_range(double lo, double hi);

// Linear map from data values to [0, 1]: vmin -> 0, vmax -> 1, values outside the limits
// beyond [0, 1] (the colour map clips them). Equal limits are widened by nonsingular_range,
// so that the value itself maps to 0.5. Non-finite values or limits map to NaN.
class Normalize {
  public:
    Normalize() = default;
    Normalize(double vmin, double vmax);

    double operator()(double value) const;
    // The data value that maps to `t`.
    double inverse(double t) const;

    // The limits in use (after widening).
    double vmin() const { return vmin_; }
    double vmax() const { return vmax_; }

  private:
    double vmin_ = 0;
    double vmax_ = 1;
    // For widened limits: the value they were widened around, which maps to exactly 0.5.
    bool widened_ = false;
    double centre_ = 0;
};

}  // namespace figure

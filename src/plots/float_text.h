#pragma once
// Doubles as the circle tool reads and prints them.
#include <optional>
#include <string>
#include <string_view>

namespace plots {

// The shortest decimal text that reads back as the same double, always with a decimal point or
// an exponent: "1.0", "-1.0", "2.5", "0.010000000000000002", "0.0001". Magnitudes from 1e16 up
// and below 1e-4 take an exponent of at least two digits: "1e+16", "1.5e-05". Non-finite values
// print as "inf", "-inf" and "nan".
std::string float_text(double value);

// A number in decimal notation: optional sign, digits with an optional fraction (or a fraction
// alone), an optional exponent, and white space around it. Words such as "inf" and "nan", and
// numbers too large to be finite doubles, give nothing.
std::optional<double> parse_float(std::string_view text);

}  // namespace plots

/*
 * Converts doubles to text and back without depending on the locale. Printing takes the shortest
 * round-trip digits from to_chars and lays them out again in fixed or exponent form. Reading
 * checks the whole grammar by hand, lets from_chars compute the value, and uses the decimal
 * magnitude to tell underflow from overflow when from_chars reports only that the number is out of
 * range.
 */
#include "plots/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace plots {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The power of ten of the first non-zero digit of a number text already checked for form
// (without its sign); only its sign matters to the caller.
long decimal_magnitude(std::string_view number) {
    const std::size_t e_pos = number.find_first_of("eE");
    const std::string_view mantissa = number.substr(0, e_pos);
    long exponent = 0;
    if (e_pos != std::string_view::npos) {
        std::string_view digits = number.substr(e_pos + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        // The cap keeps a very long exponent from overflowing the long.
        for (char c : digits)
            exponent = std::min(exponent * 10 + (c - '0'), 100000L);
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return -100000;  // zero
    // Counts places from the decimal point: "123.4" gives 2, and "0.05" gives -2 because the point
    // is at index 1 and the 5 at index 3. Adding the exponent then makes "0.001e400" come out as
    // 397.
    const long position =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return position + exponent;
}

}  // namespace

std::string float_text(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    // The shortest round-trip digits, in scientific form: [-]d[.ddd]e(+|-)XX.
    char buffer[64];
    // The longest shortest-form double takes 24 characters, so the buffer cannot run out and the
    // error code needs no check.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string_view sci(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e_pos = sci.find('e');
    std::string_view mantissa = sci.substr(0, e_pos);
    // atoi needs a terminated string, which a view into the buffer is not; it accepts the leading
    // plus of "+16".
    const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());

    std::string sign;
    if (!mantissa.empty() && mantissa.front() == '-') {
        sign = "-";
        mantissa.remove_prefix(1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.')
            digits += c;
    }

    // The exponent is that of the first digit, so 0.0001 (-4) is still written in fixed form while
    // 0.00001 (-5) becomes "1e-05".
    if (exponent < -4 || exponent >= 16) {
        std::string text = sign + digits.substr(0, 1);
        if (digits.size() > 1)
            text += "." + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
        return text;
    }

    // Fixed notation: the decimal point sits after digit number exponent + 1.
    const int point = exponent + 1;
    std::string whole, fraction;
    if (point <= 0) {
        whole = "0";
        // For 0.0001 the digits are "1" and point is -3, so three zeros go in front and the result
        // is "0.0001".
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        // 1500 has digits "15" and point 4: two zeros fill the whole part, and the added fraction
        // gives "1500.0".
        whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
        fraction = "0";
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }
    return sign + whole + "." + fraction;
}

std::optional<double> parse_float(std::string_view text) {
    while (!text.empty() && is_space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_space(text.back()))
        text.remove_suffix(1);

    // Check the grammar first: from_chars alone would take "inf", "nan" and hexadecimal forms.
    std::size_t i = 0;
    // Counts the digits starting at an index without moving i; the callers advance it themselves.
    const auto digits_from = [&](std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && is_digit(text[end]))
            ++end;
        return end - at;
    };
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // The sign is left out of what from_chars sees, since it rejects a leading plus; a minus is
    // put back at the end.
    const std::size_t number_start = i;
    const std::size_t whole_digits = digits_from(i);
    i += whole_digits;
    std::size_t fraction_digits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction_digits = digits_from(i);
        i += fraction_digits;
    }
    // Digits on one side of the point are enough, so "5." and ".5" pass while "." and a lone sign
    // do not.
    if (whole_digits == 0 && fraction_digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        const std::size_t exponent_digits = digits_from(j);
        // An exponent mark without digits, as in "1e" or "1e+", rejects the whole text instead of
        // reading it as 1.
        if (exponent_digits == 0)
            return std::nullopt;
        i = j + exponent_digits;
    }
    // Anything left over, such as the letters in "12abc" or the gap in "1 2", makes the text no
    // number.
    if (i != text.size())
        return std::nullopt;

    double value = 0;
    const char* first = text.data() + number_start;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error == std::errc::result_out_of_range) {
        // Out of range: too small reads as zero, too large has no finite value. The decimal
        // magnitude of the first significant digit tells which.
        if (decimal_magnitude(text.substr(number_start)) > 0)
            return std::nullopt;
        value = 0;
    } else if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    // Negating last also keeps the sign of zero: "-0" reads as -0.0.
    return negative ? -value : value;
}

}  // namespace plots

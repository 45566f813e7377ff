/*
 * Turns the texts of a function, a domain and a resolution into a sampled grid, or into a message
 * for the user. sample_surface parses and compiles the function first, then checks the start, the
 * end and the resolution in that order, so the first problem met is the one reported. The checked
 * numbers then go to sample_grid, which evaluates the function over the square and stores flat
 * row-major arrays.
 */
#include "plots/surface_sampling.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <string>

#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/symbols.h"
#include "plots/float_text.h"

namespace plots {

namespace {

// A decimal integer: optional sign and digits, white space around it. Integers of more digits
// than a long long holds come back as its largest value of their sign, which every range check
// refuses.
std::optional<long long> parse_integer(const QString& text) {
    const QString t = text.trimmed();
    int start = (t.startsWith('+') || t.startsWith('-')) ? 1 : 0;
    // Empty text or a lone sign has no digits.
    if (t.size() == start)
        return std::nullopt;
    // QChar::isDigit also accepts digits of other scripts, hence the limit to ASCII.
    for (int i = start; i < t.size(); ++i)
        if (!t[i].isDigit() || t[i].unicode() > 127)
            return std::nullopt;
    bool fits = false;
    // The text is known to be a sign and digits here, so a failed conversion means overflow.
    const long long value = t.toLongLong(&fits);
    if (!fits)
        return t.startsWith('-') ? std::numeric_limits<long long>::min()
                                 : std::numeric_limits<long long>::max();
    return value;
}

QString quoted(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("'");
}

// Written as a number, but too large in size to be a finite double: 1e400.
bool is_number_beyond_double(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Letters other than e are refused, so that "inf", which strtod reads as infinity, does not
    // count as a number too large.
    for (const QChar c : t)
        if (!(c.isDigit() || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E') ||
            c.unicode() > 127)
            return false;
    const std::string s = t.toStdString();
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The whole text must be consumed: 1e400 passes, 1e400e does not.
    return end == s.c_str() + s.size() && std::isinf(v);
}

// The number in a domain field, or the failure that names the field.
std::variant<double, SamplingFailure> domain_number(const QString& text, const char* which) {
    if (const std::optional<double> v = parse_float(text.toStdString()))
        return *v;
    if (is_number_beyond_double(text))
        return SamplingFailure{QStringLiteral("the domain %1 %2 is too large: enter a number "
                                              "between -1e308 and 1e308")
                                   .arg(QLatin1String(which), quoted(text))};
    return SamplingFailure{
        QStringLiteral("the domain %1 %2 is not a number").arg(QLatin1String(which), quoted(text))};
}

}  // namespace

figure::GridData sample_grid(const cas::NumericFunction& f, double start, double end, int n) {
    const std::vector<double> s = cas::linspace(start, end, n);
    std::vector<double> z = f.evaluate_grid(s, s);
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    // A result of another size is spread over the grid by its first value, as for a function
    // without x and y; an empty one becomes 0.
    if (z.size() != count)
        z.assign(count, z.empty() ? 0.0 : z.front());
    // Done after the fill, so a constant that is not finite becomes 0 too.
    for (double& v : z)
        if (!std::isfinite(v))
            v = 0;
    figure::GridData g;
    g.rows = g.cols = n;
    g.x.resize(count);
    g.y.resize(count);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Row i fixes y and column j fixes x: with n = 3, i = 1, j = 2 the index is 5, x is
            // s[2] and y is s[1].
            g.x[static_cast<std::size_t>(i) * n + j] = s[j];
            g.y[static_cast<std::size_t>(i) * n + j] = s[i];
        }
    g.z = std::move(z);
    return g;
}

std::variant<SampledSurface, SamplingFailure> sample_surface(const QString& function,
                                                             const QString& domain_start,
                                                             const QString& domain_end,
                                                             const QString& resolution) {
    try {
        SampledSurface out;
        out.expression = cas::parse(function.toStdString());
        const cas::NumericFunction f(out.expression, {cas::x_symbol(), cas::y_symbol()});

        const auto start_field = domain_number(domain_start, "start");
        if (const auto* failure = std::get_if<SamplingFailure>(&start_field))
            return *failure;
        const auto end_field = domain_number(domain_end, "end");
        if (const auto* failure = std::get_if<SamplingFailure>(&end_field))
            return *failure;
        // Both fields hold a double after the returns above, so neither pointer is null.
        const double* start = std::get_if<double>(&start_field);
        const double* end = std::get_if<double>(&end_field);
        const std::optional<long long> res = parse_integer(resolution);
        if (!res)
            return SamplingFailure{
                QStringLiteral("the resolution %1 is not a whole number").arg(quoted(resolution))};
        // Checked as a long long, before the cast to int below; the message quotes the typed text,
        // since an overflowing number was replaced by a limit value.
        if (*res < MIN_RESOLUTION || *res > MAX_RESOLUTION)
            return SamplingFailure{QStringLiteral("the resolution must be from %1 to %2, not %3")
                                       .arg(MIN_RESOLUTION)
                                       .arg(MAX_RESOLUTION)
                                       .arg(resolution.trimmed())};
        // Start above end passes this test: 5 to -5 is accepted.
        if (*start == *end)
            return SamplingFailure{
                QStringLiteral("the domain start and end are equal; enter two different numbers")};
        // The spacing of the samples must be a finite number: -1e308 to 1e308 is not.
        if (!std::isfinite(*end - *start))
            return SamplingFailure{QStringLiteral("the domain from %1 to %2 is too wide: its "
                                                  "length must be below 1.7e308")
                                       .arg(domain_start.trimmed(), domain_end.trimmed())};

        out.resolution = static_cast<int>(*res);
        out.grid = sample_grid(f, *start, *end, out.resolution);
        return out;
    } catch (const std::exception& failure) {
        // Exceptions from parsing, compiling or sampling end here as messages.
        return SamplingFailure{QString::fromUtf8(failure.what())};
    }
}

}  // namespace plots

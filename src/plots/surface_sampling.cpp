#include "plots/surface_sampling.h"

#include <cmath>
#include <exception>
#include <optional>

#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/symbols.h"
#include "plots/float_text.h"

namespace plots {

namespace {

// A decimal integer: optional sign and digits, white space around it.
std::optional<long long> parse_integer(const QString& text) {
    const QString t = text.trimmed();
    int start = (t.startsWith('+') || t.startsWith('-')) ? 1 : 0;
    if (t.size() == start || t.size() - start > 12)
        return std::nullopt;
    for (int i = start; i < t.size(); ++i)
        if (!t[i].isDigit() || t[i].unicode() > 127)
            return std::nullopt;
    return t.toLongLong();
}

QString quoted(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("'");
}

}  // namespace

figure::GridData sample_grid(const cas::NumericFunction& f, double start, double end, int n) {
    const std::vector<double> s = cas::linspace(start, end, n);
    std::vector<double> z = f.evaluate_grid(s, s);
    const std::size_t count = static_cast<std::size_t>(n) * static_cast<std::size_t>(n);
    if (z.size() != count)
        z.assign(count, z.empty() ? 0.0 : z.front());
    for (double& v : z)
        if (!std::isfinite(v))
            v = 0;
    figure::GridData g;
    g.rows = g.cols = n;
    g.x.resize(count);
    g.y.resize(count);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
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

        const std::optional<double> start = parse_float(domain_start.toStdString());
        if (!start)
            return SamplingFailure{
                QStringLiteral("the domain start %1 is not a number").arg(quoted(domain_start))};
        const std::optional<double> end = parse_float(domain_end.toStdString());
        if (!end)
            return SamplingFailure{
                QStringLiteral("the domain end %1 is not a number").arg(quoted(domain_end))};
        const std::optional<long long> res = parse_integer(resolution);
        if (!res)
            return SamplingFailure{
                QStringLiteral("the resolution %1 is not a whole number").arg(quoted(resolution))};
        if (*res < MIN_RESOLUTION || *res > MAX_RESOLUTION)
            return SamplingFailure{QStringLiteral("the resolution must be from %1 to %2, not %3")
                                       .arg(MIN_RESOLUTION)
                                       .arg(MAX_RESOLUTION)
                                       .arg(*res)};
        if (*start == *end)
            return SamplingFailure{
                QStringLiteral("the domain start and end are equal; enter two different numbers")};

        out.resolution = static_cast<int>(*res);
        out.grid = sample_grid(f, *start, *end, out.resolution);
        return out;
    } catch (const std::exception& failure) {
        return SamplingFailure{QString::fromUtf8(failure.what())};
    }
}

}  // namespace plots

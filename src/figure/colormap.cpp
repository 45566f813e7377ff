/*
 * Picks table colours by equal steps of the fraction, without blending neighbours.
 */
#include "figure/colormap.h"

#include <cmath>

#include "figure/detail/colormap_tables.h"

namespace figure {

Colormap::Colormap(QString name, std::vector<QColor> entries)
    : name_(std::move(name)), entries_(std::move(entries)) {
    // at() reads the front and back entries, so the table must never be empty.
    if (entries_.empty())
        entries_.push_back(QColor(Qt::black));
}

const Colormap& Colormap::viridis() {
    // Built on first use and kept until the program ends, so the pointer from by_name() stays
    // valid.
    static const Colormap map = [] {
        std::vector<QColor> entries;
        entries.reserve(detail::VIRIDIS_RGB.size());
        for (const auto& rgb : detail::VIRIDIS_RGB)
            entries.push_back(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]));
        return Colormap("viridis", std::move(entries));
    }();
    return map;
}

const Colormap* Colormap::by_name(const QString& name) {
    if (name == QLatin1String("viridis"))
        return &viridis();
    return nullptr;
}

QColor Colormap::at(double t) const {
    // NaN fails both range tests below and must not reach the integer conversion.
    if (std::isnan(t))
        return QColor(0, 0, 0, 0);
    const std::size_t n = entries_.size();
    if (t < 0)
        return entries_.front();
    if (t >= 1)
        return entries_.back();
    // With 256 entries, 0.5 gives index 128. The min guards against a product rounded up to n.
    const auto index = static_cast<std::size_t>(std::floor(t * static_cast<double>(n)));
    return entries_[std::min(index, n - 1)];
}

}  // namespace figure

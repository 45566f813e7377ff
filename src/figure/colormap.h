#pragma once
#include <QColor>
#include <QString>
#include <cstddef>
#include <vector>

#include "figure/normalize.h"

namespace figure {

// A listed colour map: a table of colours picked by a fraction in [0, 1].
class Colormap {
  public:
    Colormap(QString name, std::vector<QColor> entries);

    // The 256-entry "viridis" map.
    static const Colormap& viridis();
    // The built-in map of that name, or nullptr.
    static const Colormap* by_name(const QString& name);

    QString name() const { return name_; }
    std::size_t size() const { return entries_.size(); }
    QColor entry(std::size_t index) const { return entries_.at(index); }

    // Entry floor(t × N), the last one for t = 1; t < 0 gives the first entry, t > 1 the last,
    // NaN a fully transparent colour.
    QColor at(double t) const;

  private:
    QString name_;
    std::vector<QColor> entries_;
};

}  // namespace figure

// The colour-mapped object that pairs a map with a normalisation.
#include "figure/scalar_mappable.h"

/*
 * Lays out and paints a vertical colour scale for a shared mapping. place() has to run first,
 * because the ticks, the value positions, the outer box and the drawing all read the rectangle it
 * stores. Values become heights and heights become values through the mapping's norm, and ticks
 * are worked out again on each call instead of being stored.
 */
#include "figure/colorbar.h"

#include <algorithm>
#include <cmath>

#include "figure/renderer.h"
#include "figure/ticks.h"

namespace figure {

namespace {
constexpr double TICK_LENGTH = 3.5;  // points
constexpr double TICK_PAD = 3.5;     // points between marks and labels
constexpr double COLORBAR_ZORDER = 0;
}  // namespace

ColorBar::ColorBar(const Style& style, std::shared_ptr<const ScalarMappable> mappable,
                   Options options)
    : AxesSideBar(COLORBAR_ZORDER),
      style_(style),
      mappable_(std::move(mappable)),
      options_(std::move(options)) {
    // Resolved once here, so draw() can use the colour unchecked and options() reports the one in
    // use.
    if (!options_.tick_color.isValid())
        options_.tick_color = style_.tick;
}

void ColorBar::place(const QRectF& strip, const QRectF& axes_box) {
    // At least one pixel, which keeps value_at() from dividing by zero once the bar is placed.
    const double height = std::max(1.0, options_.shrink * axes_box.height());
    // A 400 px bar with aspect 20 is 20 px wide; a narrower strip wins, leaving the bar thinner
    // than the aspect asks.
    const double width = std::min(strip.width(), height / std::max(1e-9, options_.aspect));
    bar_ = QRectF(strip.left(), axes_box.center().y() - height / 2, width, height);
}

std::vector<double> ColorBar::ticks() const {
    const double lo = mappable_->norm().vmin(), hi = mappable_->norm().vmax();
    const double length_points = bar_.height() * 72.0 / Renderer::PIXELS_PER_INCH;
    // One tick per 2.5 font sizes of height: 150 points at font size 10 give 6, while 300 give 12,
    // cut to 9.
    const int room = std::clamp(static_cast<int>(length_points / (style_.font_size * 2.5)), 2, 9);
    std::vector<double> out;
    // Taking min and max keeps this test right when vmin is above vmax.
    for (double t : nice_ticks({lo, hi}, room + 1))
        if (t >= std::min(lo, hi) && t <= std::max(lo, hi))
            out.push_back(t);
    return out;
}

std::vector<QString> ColorBar::tick_labels() const {
    return format_ticks(ticks()).labels;
}

double ColorBar::y_of(double value) const {
    const double t = mappable_->norm()(value);
    // Pixel y grows downwards, so a normalised 0 sits at the bottom edge and 1 at the top.
    return bar_.bottom() - t * bar_.height();
}

double ColorBar::value_at(double y_px) const {
    return mappable_->norm().inverse((bar_.bottom() - y_px) / bar_.height());
}

QRectF ColorBar::outer_box() const {
    const QFont font = Renderer::font(style_.font_family, style_.font_size);
    double width = 0;
    for (const QString& label : tick_labels())
        width = std::max(width, Renderer::text_size(label, font).width());
    const double half_line = Renderer::text_size("0", font).height() / 2;
    // Labels are centred on their ticks, so one at either end overhangs the bar by half a line.
    return bar_.adjusted(0, -half_line, Renderer::points_to_pixels(TICK_LENGTH + TICK_PAD) + width,
                         half_line);
}

void ColorBar::draw(Renderer& renderer) const {
    if (bar_.isEmpty())
        return;
    const ScalarMappable& m = *mappable_;
    if (m.band_count() > 0) {
        const std::vector<double>& levels = m.levels();
        for (std::size_t band = 0; band < m.band_count(); ++band) {
            const double top = y_of(levels[band + 1]);
            const double bottom = y_of(levels[band]);
            QColor color = m.band_color(band);
            renderer.fill_rect(QRectF(QPointF(bar_.left(), top), QPointF(bar_.right(), bottom)),
                               color, options_.alpha);
        }
    } else {
        // Every entry of the map as its own stop, so the gradient shows the table itself.
        QGradientStops stops;
        const std::size_t n = m.cmap().size();
        for (std::size_t i = 0; i < n; ++i) {
            QColor c = m.cmap().entry(i);
            c.setAlphaF(c.alphaF() * options_.alpha);
            // With 256 entries, entry 0 lands at 0 and entry 255 at 1; a single entry avoids the
            // division by zero.
            stops.append({n > 1 ? static_cast<double>(i) / (n - 1) : 0.0, c});
        }
        renderer.fill_gradient(bar_, stops, true);
    }
    // Stroked after the colours so that they do not cover the outline.
    renderer.stroke_rect(bar_, Renderer::pen(style_.axis_edge, style_.edge_width));

    const QFont font = Renderer::font(style_.font_family, style_.font_size);
    const QPen pen = Renderer::pen(options_.tick_color, style_.edge_width);
    const double tick = Renderer::points_to_pixels(TICK_LENGTH);
    const double pad = Renderer::points_to_pixels(TICK_PAD);
    const std::vector<double> values = ticks();
    const std::vector<QString> labels = format_ticks(values).labels;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double y = Renderer::snap(y_of(values[i]), pen.widthF());
        renderer.draw_line({bar_.right(), y}, {bar_.right() + tick, y}, pen);
        renderer.draw_text(labels[i], font, options_.tick_color, {bar_.right() + tick + pad, y},
                           HAlign::left, VAlign::center);
    }
}

}  // namespace figure

/*
 * Draws a set of artists in z-order over a background, with the decoration slotted in among them
 * and the labels and side bar on top. Data limits are merged from the artists on demand and kept
 * in limits_. follow_view belongs before draw, which is const and takes the artists as they stand;
 * clear_stale_all then resets the flags that the setters raised.
 */
#include "figure/axes.h"

#include <algorithm>

#include "figure/renderer.h"

namespace figure {

namespace {
constexpr double TITLE_PAD = 6.0;  // points between the box and the title
}  // namespace

Axes::Axes(const Style& style)
    : Artist(0),
      style_(style),
      title_color_(style.text),
      title_size_(style.title_size),
      title_pad_(TITLE_PAD),
      face_(style.axes_face),
      edge_(style.axis_edge) {}

Axes::~Axes() = default;

// Hidden artists count too. The merged result is reused until limits_ is emptied, and the returned
// reference points into it.
const DataLimits& Axes::artist_limits() const {
    if (!limits_) {
        DataLimits all;
        for (const auto& artist : artists_)
            all.merge(artist->data_limits());
        limits_ = all;
    }
    return *limits_;
}

bool Axes::follow_view() {
    // The call stands left of ||, so every artist is updated even after one has reported a change.
    bool changed = false;
    // By index: following may add artists.
    for (std::size_t i = 0; i < artists_.size(); ++i)
        changed = artists_[i]->follow_view() || changed;
    return changed;
}

std::optional<HoverInfo> Axes::hover_at(QPointF pixel) const {
    std::vector<const Artist*> order;
    for (const auto& artist : artists_)
        if (artist->visible())
            order.push_back(artist.get());
    // The highest z-order is asked first, and the first artist that answers ends the search.
    std::stable_sort(order.begin(), order.end(),
                     [](const Artist* a, const Artist* b) { return a->zorder() > b->zorder(); });
    for (const Artist* artist : order)
        if (auto info = artist->hover(pixel))
            return info;
    return std::nullopt;
}

std::vector<LegendEntry> Axes::artist_legend_entries() const {
    std::vector<LegendEntry> out;
    for (const auto& artist : artists_)
        for (LegendEntry& entry : artist->legend_entries())
            out.push_back(std::move(entry));
    return out;
}

void Axes::set_title(QString text, QColor color) {
    title_ = std::move(text);
    if (color.isValid())
        title_color_ = color;
    set_stale();
}

void Axes::set_title_font(double size_points, double pad_points) {
    title_size_ = size_points;
    title_pad_ = pad_points;
    set_stale();
}

void Axes::set_facecolor(QColor color) {
    face_ = color;
    set_stale();
}

void Axes::set_edgecolor(QColor color) {
    edge_ = color;
    set_stale();
}

void Axes::set_position(const QRectF& fractions) {
    position_ = fractions;
    set_stale();
}

// Unlike set_position, this leaves the stale flag alone.
void Axes::set_box(const QRectF& box_px) {
    box_ = box_px;
}

// The bar must not be null, as it is dereferenced at once. A previous bar is destroyed, so
// references to it dangle.
AxesSideBar& Axes::set_side_bar(std::unique_ptr<AxesSideBar> bar) {
    side_bar_ = std::move(bar);
    side_bar_->set_parent(this);
    set_stale();
    return *side_bar_;
}

void Axes::zoom_to_pixel_rect(const QRectF&) {}

void Axes::clear_stale_all() {
    clear_stale();
    for (const auto& artist : artists_)
        artist->clear_stale();
    for (Artist* extra : extra_artists())
        extra->clear_stale();
    if (side_bar_)
        side_bar_->clear_stale();
}

void Axes::draw(Renderer& renderer) const {
    if (!visible())
        return;
    draw_background(renderer);

    std::vector<const Artist*> order;
    for (const auto& artist : artists_)
        if (artist->visible())
            order.push_back(artist.get());
    for (const Artist* extra : extra_artists())
        if (extra->visible())
            order.push_back(extra);
    std::stable_sort(order.begin(), order.end(),
                     [](const Artist* a, const Artist* b) { return a->zorder() < b->zorder(); });
    arrange(order);

    // The decoration is drawn once, before the first artist at or above its z-order: with artists
    // at 1, 2, 3 and the decoration at 2, it lands between 1 and 2.
    bool decorated = false;
    for (const Artist* artist : order) {
        if (!decorated && artist->zorder() >= decoration_zorder()) {
            draw_decoration(renderer);
            decorated = true;
        }
        artist->draw(renderer);
    }
    // Reached with no artists to draw, or with all of them below the decoration.
    if (!decorated)
        draw_decoration(renderer);
    draw_labels(renderer);
    if (side_bar_ && side_bar_->visible())
        side_bar_->draw(renderer);
}

}  // namespace figure

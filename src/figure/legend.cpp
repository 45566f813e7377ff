/*
 * Sizes, places and paints the legend of an axes from the entries its artists report. The content
 * size follows from the font and the labels; the place is either fixed or found by scoring
 * candidate boxes against what the artists show, all in pixels. Nothing is stored between calls:
 * asking for the box gathers the entries and, for the best place, scores again, so the answer
 * follows changes of view, data and style.
 */
#include "figure/legend.h"

#include <QPainterPath>
#include <algorithm>

#include "figure/axes2d.h"
#include "figure/detail/clip.h"
#include "figure/renderer.h"
#include "figure/text.h"

namespace figure {

namespace {

// Spacing in units of the legend's font size.
constexpr double BORDER_PAD = 0.4;
constexpr double LABEL_SPACING = 0.5;
constexpr double HANDLE_LENGTH = 2.0;
constexpr double HANDLE_TEXT_PAD = 0.8;
constexpr double BORDER_AXES_PAD = 0.5;

// Order is preference, since the first of several equal scores wins. `best` must stay out of this
// list because box_at treats it as upper_right. `right` and center_right give the same box, so the
// later one is never chosen.
constexpr LegendLocation CANDIDATES[] = {LegendLocation::upper_right,  LegendLocation::upper_left,
                                         LegendLocation::lower_left,   LegendLocation::lower_right,
                                         LegendLocation::right,        LegendLocation::center_left,
                                         LegendLocation::center_right, LegendLocation::lower_center,
                                         LegendLocation::upper_center, LegendLocation::center};

}  // namespace

Legend::Legend(Axes2D& axes, LegendLocation location)
    : Artist(LEGEND_ZORDER), axes_(axes), location_(location) {}

std::vector<Legend::Entry> Legend::entries() const {
    return axes_.artist_legend_entries();
}

// Each row is budgeted at the height of the tallest label, while draw advances by each label's own
// height, so the rows fit. With em = 10 px, two labels 12 px high and the wider one 50 px, the
// width is 8 + 20 + 8 + 50 = 86 and the height 8 + 24 + 5 = 37.
QSizeF Legend::content_size(const std::vector<Entry>& entries) const {
    const QFont font = Renderer::font(axes_.style().font_family, axes_.style().font_size);
    const double em = font.pixelSize();
    double text_width = 0;
    double row = 0;
    for (const Entry& e : entries) {
        const QSizeF s = Renderer::text_size(e.label, font);
        text_width = std::max(text_width, s.width());
        row = std::max(row, s.height());
    }
    const double n = static_cast<double>(entries.size());
    const double width =
        2 * BORDER_PAD * em + HANDLE_LENGTH * em + HANDLE_TEXT_PAD * em + text_width;
    const double height = 2 * BORDER_PAD * em + n * row + (n - 1) * LABEL_SPACING * em;
    return {width, height};
}

// Pixel y grows downwards and `corner` is the top left of the box, so right and bottom places
// subtract the legend's size: an inset area ending at x = 400 puts a 100 px wide legend at x =
// 300.
QRectF Legend::box_at(LegendLocation where, QSizeF size) const {
    const double em = Renderer::points_to_pixels(axes_.style().font_size);
    const QRectF area = axes_.box().adjusted(BORDER_AXES_PAD * em, BORDER_AXES_PAD * em,
                                             -BORDER_AXES_PAD * em, -BORDER_AXES_PAD * em);
    const double left = area.left();
    const double right = area.right() - size.width();
    const double mid_x = area.center().x() - size.width() / 2;
    const double top = area.top();
    const double bottom = area.bottom() - size.height();
    const double mid_y = area.center().y() - size.height() / 2;
    QPointF corner;
    switch (where) {
        case LegendLocation::best:
        case LegendLocation::upper_right:
            corner = {right, top};
            break;
        case LegendLocation::upper_left:
            corner = {left, top};
            break;
        case LegendLocation::lower_left:
            corner = {left, bottom};
            break;
        case LegendLocation::lower_right:
            corner = {right, bottom};
            break;
        case LegendLocation::right:
        case LegendLocation::center_right:
            corner = {right, mid_y};
            break;
        case LegendLocation::center_left:
            corner = {left, mid_y};
            break;
        case LegendLocation::lower_center:
            corner = {mid_x, bottom};
            break;
        case LegendLocation::upper_center:
            corner = {mid_x, top};
            break;
        case LegendLocation::center:
            corner = {mid_x, mid_y};
            break;
    }
    return {corner, size};
}

LegendLocation Legend::resolved_location() const {
    if (location_ != LegendLocation::best)
        return location_;
    const QSizeF size = content_size(entries());
    const Transform t = axes_.data_to_pixels();
    const QRectF view = axes_.box();

    // What the legend could hide, in pixels: curves (each vertex and each crossing segment
    // counts once), reference lines, markers and annotations. Markers and annotation texts
    // carry the results a figure is made for, so covering one costs as much as a long stretch
    // of curve.
    constexpr long MARKER_COST = 50;
    constexpr long ANNOTATION_COST = 100;
    std::vector<QPolygonF> lines;
    std::vector<QPointF> points;
    std::vector<QRectF> texts;
    for (const auto& artist : axes_.artists()) {
        // Invisible artists cannot be covered. Those that match none of the casts below, such as
        // filled contours, cost nothing; a FunctionCurve is caught as a Line2D.
        if (!artist->visible())
            continue;
        if (const auto* line = dynamic_cast<const Line2D*>(artist.get())) {
            for (const QPolygonF& piece : line->pieces()) {
                QPolygonF px;
                for (const QPointF& p : piece)
                    px.push_back(t.map(p));
                lines.push_back(std::move(px));
            }
        } else if (const auto* markers = dynamic_cast<const Markers*>(artist.get())) {
            for (const QPointF& p : markers->positions())
                points.push_back(t.map(p));
        } else if (const auto* ref = dynamic_cast<const ReferenceLine*>(artist.get())) {
            if (ref->orientation() == ReferenceLine::Orientation::horizontal) {
                const double y = t.map_y(ref->value());
                // The end points lie on the edge of the axes, outside an inset legend box, so a
                // reference line normally costs just one for its crossing segment.
                lines.push_back(QPolygonF(QVector<QPointF>{{view.left(), y}, {view.right(), y}}));
            } else {
                const double x = t.map_x(ref->value());
                lines.push_back(QPolygonF(QVector<QPointF>{{x, view.top()}, {x, view.bottom()}}));
            }
        } else if (const auto* note = dynamic_cast<const Annotation*>(artist.get())) {
            const QRectF text = note->text_box();
            texts.push_back(text);
            // The link from the text to the annotated point is scored like a piece of curve.
            lines.push_back(QPolygonF(QVector<QPointF>{text.center(), t.map(note->xy())}));
        }
    }

    LegendLocation best = CANDIDATES[0];
    // Badness is never negative, so -1 marks that no candidate has been scored yet.
    long best_badness = -1;
    for (LegendLocation where : CANDIDATES) {
        const QRectF box = box_at(where, size);
        long badness = 0;
        for (const QPointF& p : points)
            badness += box.contains(p) ? MARKER_COST : 0;
        for (const QRectF& text : texts)
            badness += box.intersects(text) ? ANNOTATION_COST : 0;
        for (const QPolygonF& line : lines) {
            // A line of three points with only the middle one inside the box costs 3: one vertex
            // and two crossing segments.
            for (int i = 0; i < line.size(); ++i) {
                badness += box.contains(line[i]);
                if (i + 1 < line.size() && detail::clip_segment(line[i], line[i + 1], box))
                    ++badness;
            }
        }
        // The strict comparison keeps the earlier candidate on a tie: scores 3, 1, 1 pick the
        // second place.
        if (best_badness < 0 || badness < best_badness) {
            best = where;
            best_badness = badness;
            // Nothing can beat zero, so the remaining candidates need no scoring.
            if (badness == 0)
                break;
        }
    }
    return best;
}

QRectF Legend::box() const {
    return box_at(resolved_location(), content_size(entries()));
}

void Legend::draw(Renderer& renderer) const {
    const std::vector<Entry> items = entries();
    // Without entries not even the frame is drawn; content_size would still give a small box from
    // the padding.
    if (items.empty())
        return;
    const Style& style = axes_.style();
    const QFont font = Renderer::font(style.font_family, style.font_size);
    const double em = font.pixelSize();
    const QRectF frame = box();

    QColor face = style.legend_face.isValid() ? style.legend_face : axes_.facecolor();
    // The style's alpha scales the colour's own: a face at 0.5 with legend_alpha 0.8 ends at 0.4.
    face.setAlphaF(face.alphaF() * style.legend_alpha);
    QPainterPath outline;
    outline.addRoundedRect(frame, 0.2 * em, 0.2 * em);
    QPainter& painter = renderer.painter();
    painter.setPen(Renderer::pen(style.legend_edge, 0.8, Qt::SolidLine, style.legend_alpha));
    painter.setBrush(face);
    painter.drawPath(outline);

    // y is the top of the current row. These offsets use the same constants as content_size and
    // must change together with it. With em = 10 px and the frame's left at 300, handles start at
    // 304 and labels at 332.
    double y = frame.top() + BORDER_PAD * em;
    const double handle_left = frame.left() + BORDER_PAD * em;
    const double text_left = handle_left + (HANDLE_LENGTH + HANDLE_TEXT_PAD) * em;
    for (const Entry& e : items) {
        const double row = renderer.text_size(e.label, font).height();
        const double mid = y + row / 2;
        if (e.is_marker) {
            // The disc sits at the middle of the handle's length, so it lines up with the line
            // samples of other rows.
            renderer.draw_disc({handle_left + HANDLE_LENGTH * em / 2, mid},
                               Renderer::points_to_pixels(style.marker_size), e.color);
        } else {
            renderer.draw_line({handle_left, mid}, {handle_left + HANDLE_LENGTH * em, mid},
                               Renderer::pen(e.color, e.width, e.style));
        }
        renderer.draw_text(e.label, font, style.text, {text_left, mid}, HAlign::left,
                           VAlign::center);
        y += row + LABEL_SPACING * em;
    }
}

}  // namespace figure

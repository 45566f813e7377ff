/*
 * Draws a text with an optional arrow to a data point. Both positions are kept in data coordinates
 * and converted through the axes at each drawing, so they follow the view, while font size and
 * arrow dimensions are set in points. The arrow starts where the line from the text's centre to
 * the point leaves the text box, and the text is drawn last, over it.
 */
#include "figure/text.h"

#include <QLineF>
#include <cmath>

#include "figure/axes2d.h"
#include "figure/renderer.h"

namespace figure {

namespace {

// Where the ray from the centre of `box` towards `target` leaves the box.
QPointF box_exit(const QRectF& box, QPointF target) {
    const QPointF c = box.center();
    const double dx = target.x() - c.x();
    const double dy = target.y() - c.y();
    // t is the fraction of the way to the target, capped by whichever side is met first; starting
    // at 1 returns a target inside the box unchanged. For a box 40 × 10 and a target 100 right and
    // 10 down, t = min(0.2, 0.5), so the exit is 20 right and 2 down.
    double t = 1;
    if (dx != 0)
        t = std::min(t, std::abs(box.width() / 2 / dx));
    if (dy != 0)
        t = std::min(t, std::abs(box.height() / 2 / dy));
    return {c.x() + t * dx, c.y() + t * dy};
}

}  // namespace

Annotation::Annotation(Axes2D& axes, QString text, QPointF xy, QPointF xytext, QColor color,
                       double fontsize, ArrowProps arrow)
    : Artist(TEXT_ZORDER),
      axes_(axes),
      text_(std::move(text)),
      xy_(xy),
      xytext_(xytext),
      color_(color),
      fontsize_(fontsize),
      arrow_(std::move(arrow)) {
    if (!arrow_.color.isValid())
        arrow_.color = color_;
}

QRectF Annotation::text_box() const {
    // Font, anchor and alignment must match those in draw(), or the reported box would not fit the
    // drawn text.
    const QFont font = Renderer::font(axes_.style().font_family, fontsize_);
    return Renderer::text_box(text_, font, axes_.to_pixels(xytext_), HAlign::left,
                              VAlign::baseline);
}

void Annotation::draw(Renderer& renderer) const {
    // Like plotting users know: an annotation whose point is out of view is not drawn.
    if (!std::isfinite(xy_.x()) || !std::isfinite(xy_.y()) || !std::isfinite(xytext_.x()) ||
        !std::isfinite(xytext_.y()))
        return;
    // Only the annotated point is tested; a text position outside the limits does not stop the
    // drawing.
    if (!axes_.xlim().contains(xy_.x()) || !axes_.ylim().contains(xy_.y()))
        return;
    const QFont font = Renderer::font(axes_.style().font_family, fontsize_);
    const QPointF anchor = axes_.to_pixels(xytext_);
    const QRectF box = renderer.text_box(text_, font, anchor, HAlign::left, VAlign::baseline);
    const QPointF tip = axes_.to_pixels(xy_);

    if (arrow_.arrowstyle == "->" && !box.contains(tip)) {
        // From the edge of the text to the point, both ends pulled back by 2 points.
        const double shrink = Renderer::points_to_pixels(2);
        const QPointF start = box_exit(box, tip);
        QLineF line(start, tip);
        const double length = line.length();
        // At 4 points or less the two gaps would use up the line; the test also keeps a zero
        // length out of the division below.
        if (length > 2 * shrink) {
            const QPointF unit = (tip - start) / length;
            const QPointF a = start + unit * shrink;
            const QPointF b = tip - unit * shrink;
            const QPen pen = Renderer::pen(arrow_.color, arrow_.width);
            QPen head_pen = pen;
            head_pen.setCapStyle(Qt::RoundCap);
            renderer.draw_line(a, b, head_pen);
            // An open head: two strokes back from the tip.
            const double head_length = Renderer::points_to_pixels(0.4 * 10);
            const double head_half_width = Renderer::points_to_pixels(0.2 * 10);
            // The direction turned by 90°, which places the head's two ends on either side of the
            // line.
            const QPointF normal(-unit.y(), unit.x());
            const QPointF back = b - unit * head_length;
            QPolygonF head;
            head << back + normal * head_half_width << b << back - normal * head_half_width;
            renderer.draw_polyline(head, head_pen);
        }
    }
    renderer.draw_text(text_, font, color_, anchor, HAlign::left, VAlign::baseline);
}

}  // namespace figure

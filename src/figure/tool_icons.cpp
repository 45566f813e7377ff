/*
 * Paints line icons that stay sharp at different sizes. paint_tool_icon() maps the grid onto the
 * largest centred square of the target, sets the pen and calls one drawing routine; tool_icon()
 * repeats this on six pixmaps and collects them in a QIcon. The routines depend on that set-up, as
 * they use grid coordinates with y downwards and whatever pen and brush the painter holds.
 */
#include "figure/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <algorithm>

namespace figure {

namespace {

// Every icon is drawn on a 24 × 24 grid, then scaled.
constexpr double GRID = 24;

void home(QPainter& p) {
    QPainterPath roof;
    roof.moveTo(2.5, 12);
    roof.lineTo(12, 3);
    roof.lineTo(21.5, 12);
    p.drawPath(roof);
    // Open at the top: the walls end at y = 9.5, just below the roof line.
    QPainterPath body;
    body.moveTo(5.5, 9.5);
    body.lineTo(5.5, 21);
    body.lineTo(18.5, 21);
    body.lineTo(18.5, 9.5);
    p.drawPath(body);
    p.drawRect(QRectF(10, 14.5, 4, 6.5));
}

void arrow_head(QPainter& p, QPointF tip, QPointF back, QPointF side) {
    QPainterPath head;
    // side is half the head's width, mirrored about back for the second stroke.
    head.moveTo(back + side);
    head.lineTo(tip);
    head.lineTo(back - side);
    p.drawPath(head);
}

void pan(QPainter& p) {
    p.drawLine(QPointF(12, 2.5), QPointF(12, 21.5));
    p.drawLine(QPointF(2.5, 12), QPointF(21.5, 12));
    arrow_head(p, {12, 2.5}, {12, 6.5}, {3.5, 0});
    arrow_head(p, {12, 21.5}, {12, 17.5}, {3.5, 0});
    arrow_head(p, {2.5, 12}, {6.5, 12}, {0, 3.5});
    arrow_head(p, {21.5, 12}, {17.5, 12}, {0, 3.5});
}

void zoom(QPainter& p) {
    p.drawEllipse(QPointF(10, 10), 6.5, 6.5);
    // The ring has to be drawn before this, because the thicker pen stays on the painter until
    // paint_tool_icon() restores it.
    QPen handle = p.pen();
    handle.setWidthF(handle.widthF() * 1.8);
    p.setPen(handle);
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
}

void save(QPainter& p) {
    QPainterPath outline;
    outline.moveTo(3, 3);
    outline.lineTo(17.5, 3);
    outline.lineTo(21, 6.5);
    outline.lineTo(21, 21);
    outline.lineTo(3, 21);
    outline.closeSubpath();
    p.drawPath(outline);
    p.drawRect(QRectF(7, 3, 9, 5.5));    // shutter
    p.drawRect(QRectF(6.5, 13, 11, 8));  // label
}

}  // namespace

void paint_tool_icon(QPainter& painter, ToolIcon icon, const QRectF& rect, QColor color) {
    const double side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Moving before scaling keeps the shift in the caller's units.
    painter.translate(rect.center().x() - side / 2, rect.center().y() - side / 2);
    painter.scale(side / GRID, side / GRID);
    // The width is in grid units and scales with the icon: 1.8 becomes 3.6 pixels at size 48.
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
        case ToolIcon::home:
            home(painter);
            break;
        case ToolIcon::pan:
            pan(painter);
            break;
        case ToolIcon::zoom:
            zoom(painter);
            break;
        case ToolIcon::save:
            save(painter);
            break;
    }
    painter.restore();
}

QIcon tool_icon(ToolIcon icon, QColor color) {
    QIcon result;
    for (const int size : {16, 24, 32, 48, 64, 96}) {
        QPixmap pixmap(size, size);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint_tool_icon(painter, icon, QRectF(0, 0, size, size), color);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

}  // namespace figure

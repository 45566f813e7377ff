// Draws the application icon, resources/icon.png: a dark rounded square with a faint grid, two
// axes, a parabola in the accent colour and its two roots marked on the x-axis.
//
//   bash scripts/make_icon.sh            (compiles this file and writes resources/icon.png)
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

constexpr int SIZE = 256;
constexpr double AXIS_Y = 150.0;  // the x-axis
constexpr double AXIS_X = 56.0;   // the y-axis
constexpr double ROOT_LEFT = 104.0;
constexpr double ROOT_RIGHT = 184.0;
constexpr double VERTEX_Y = 196.0;

double parabola(double x) {
    const double mid = (ROOT_LEFT + ROOT_RIGHT) / 2.0;
    const double half = (ROOT_RIGHT - ROOT_LEFT) / 2.0;
    const double k = (VERTEX_Y - AXIS_Y) / (half * half);
    return VERTEX_Y - k * (x - mid) * (x - mid);
}

void draw_arrow_head(QPainter& p, QPointF tip, QPointF direction) {
    const QPointF normal(-direction.y(), direction.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - direction * 12.0 + normal * 6.0);
    head.lineTo(tip - direction * 12.0 - normal * 6.0);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const char* output = argc > 1 ? argv[1] : "resources/icon.png";

    QImage image(SIZE, SIZE, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    // Tile: the window background of the dark theme, a little lighter at the top.
    const QRectF tile(8.5, 8.5, SIZE - 17.0, SIZE - 17.0);
    QPainterPath tile_path;
    tile_path.addRoundedRect(tile, 48.0, 48.0);
    QLinearGradient background(tile.topLeft(), tile.bottomLeft());
    background.setColorAt(0.0, QColor("#3A3A40"));
    background.setColorAt(1.0, QColor("#222224"));
    p.fillPath(tile_path, background);
    p.setPen(QPen(QColor("#4A4A52"), 3.0));
    p.drawPath(tile_path);

    // Faint grid, clipped to the tile.
    p.save();
    p.setClipPath(tile_path);
    p.setPen(QPen(QColor(63, 63, 70, 200), 2.0));
    for (double x = AXIS_X + 40.0; x < SIZE; x += 40.0) {
        p.drawLine(QPointF(x, 24.0), QPointF(x, SIZE - 24.0));
    }
    for (double y = AXIS_Y - 40.0; y > 16.0; y -= 40.0) {
        p.drawLine(QPointF(24.0, y), QPointF(SIZE - 24.0, y));
    }
    for (double y = AXIS_Y + 40.0; y < SIZE - 16.0; y += 40.0) {
        p.drawLine(QPointF(24.0, y), QPointF(SIZE - 24.0, y));
    }
    p.restore();

    // Axes with arrow heads.
    QPen axis_pen(QColor("#B8C4DC"), 5.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(axis_pen);
    p.drawLine(QPointF(30.0, AXIS_Y), QPointF(222.0, AXIS_Y));
    p.drawLine(QPointF(AXIS_X, 226.0), QPointF(AXIS_X, 40.0));
    p.setPen(QPen(QColor("#B8C4DC"), 1.0));
    draw_arrow_head(p, QPointF(230.0, AXIS_Y), QPointF(1.0, 0.0));
    draw_arrow_head(p, QPointF(AXIS_X, 30.0), QPointF(0.0, -1.0));

    // The parabola, with a soft glow under the stroke.
    QPainterPath curve;
    const double x_first = 72.0;
    const double x_last = 216.0;
    curve.moveTo(x_first, parabola(x_first));
    for (double x = x_first + 1.0; x <= x_last; x += 1.0) {
        curve.lineTo(x, parabola(x));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(108, 140, 213, 70), 20.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);
    p.setPen(QPen(QColor("#6C8CD5"), 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(curve);

    // The two roots.
    for (const double root : {ROOT_LEFT, ROOT_RIGHT}) {
        const QPointF centre(root, AXIS_Y);
        p.setPen(QPen(QColor("#252526"), 4.0));
        QRadialGradient dot(centre - QPointF(3.0, 3.0), 14.0);
        dot.setColorAt(0.0, QColor("#D6E4FF"));
        dot.setColorAt(1.0, QColor("#8EB5FF"));
        p.setBrush(dot);
        p.drawEllipse(centre, 12.0, 12.0);
    }
    p.end();

    if (!image.save(QString::fromLocal8Bit(output), "PNG")) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", output);
        return 1;
    }
    return 0;
}

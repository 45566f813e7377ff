/*
 * Checks rendered pixels against expected colours. The searches share one comparison per colour
 * channel, so their tolerance decides whether antialiased edge pixels count as a match. A
 * translucent line is looked up by first mixing its colour with the background and then searching
 * for the result.
 */
#pragma once
// Small helpers to look at rendered figures pixel by pixel.
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <cmath>
#include <cstdlib>

namespace probe {

// Alpha is ignored. With tolerance 24, a red of 231 matches 255 but 230 does not.
inline bool close_to(QRgb pixel, QColor c, int tolerance) {
    return std::abs(qRed(pixel) - c.red()) <= tolerance &&
           std::abs(qGreen(pixel) - c.green()) <= tolerance &&
           std::abs(qBlue(pixel) - c.blue()) <= tolerance;
}

// `fg` painted with opacity `alpha` over `bg`.
inline QColor blend(QColor fg, QColor bg, double alpha) {
    auto mix = [alpha](int a, int b) {
        return static_cast<int>(std::lround(alpha * a + (1 - alpha) * b));
    };
    return QColor(mix(fg.red(), bg.red()), mix(fg.green(), bg.green()), mix(fg.blue(), bg.blue()));
}

// Whether a pixel within `radius` of `p` has colour `c`.
inline bool colour_near(const QImage& image, QPointF p, QColor c, int radius = 1,
                        int tolerance = 24) {
    // Pixel 3 covers 3.0 up to 4.0, so 3.7 belongs to it. Flooring also keeps -0.5 outside the
    // image, where a bare cast would give 0.
    const int cx = static_cast<int>(std::floor(p.x()));
    const int cy = static_cast<int>(std::floor(p.y()));
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (image.valid(x, y) && close_to(image.pixel(x, y), c, tolerance))
                return true;
    return false;
}

inline int count_colour(const QImage& image, QRect area, QColor c, int tolerance = 24) {
    int n = 0;
    // Clipping keeps pixel() in range; an area wholly outside becomes empty and counts 0.
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += close_to(image.pixel(x, y), c, tolerance);
    return n;
}

// The bounding box of all pixels of colour `c`.
inline QRect extent(const QImage& image, QColor c, int tolerance = 24) {
    // Inverted start values let the first match set all four sides.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (close_to(image.pixel(x, y), c, tolerance)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace probe

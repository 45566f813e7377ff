#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <vector>

#include "figure/tool_icons.h"

namespace {

using figure::ToolIcon;

QImage draw(ToolIcon icon, QColor color, int size = 48) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    figure::paint_tool_icon(painter, icon, QRectF(0, 0, size, size), color);
    painter.end();
    return image;
}

bool inked(const QImage& image, double gx, double gy) {
    // A point on the 24-unit design grid, and its neighbours within one pixel.
    const double scale = image.width() / 24.0;
    const int x = static_cast<int>(gx * scale), y = static_cast<int>(gy * scale);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.pixelColor(x + dx, y + dy).alpha() > 128)
                return true;
    return false;
}

struct ShapeCase {
    const char* name;
    ToolIcon icon;
    std::vector<QPointF> inked;  // on the 24-unit grid
    std::vector<QPointF> empty;
};

class ToolIconShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(ToolIconShapes, StrokesWhereTheShapeHasThemAndNowhereElse) {
    const ShapeCase& c = GetParam();
    const QImage image = draw(c.icon, QColor("#DCDCDC"));
    for (QPointF p : c.inked)
        EXPECT_TRUE(inked(image, p.x(), p.y())) << p.x() << ", " << p.y();
    for (QPointF p : c.empty)
        EXPECT_FALSE(inked(image, p.x(), p.y())) << p.x() << ", " << p.y();
}

INSTANTIATE_TEST_SUITE_P(
    Icons, ToolIconShapes,
    testing::Values(
        // Roof apex, both eaves, the floor and the door; empty sky beside the roof.
        ShapeCase{"home",
                  ToolIcon::home,
                  {{12, 3}, {3, 11.5}, {21, 11.5}, {12, 21}, {10, 17}},
                  {{3, 3}, {21, 3}, {7.5, 15}}},
        // The four arrow tips and the crossing; the corners between the arms stay empty.
        ShapeCase{"pan",
                  ToolIcon::pan,
                  {{12, 3}, {12, 21}, {3, 12}, {21, 12}, {12, 12}},
                  {{5, 5}, {19, 5}, {5, 19}, {19, 19}}},
        // The lens rim and the handle; the lens itself is clear, and so is the far corner.
        ShapeCase{"zoom",
                  ToolIcon::zoom,
                  {{10, 3.5}, {3.5, 10}, {16.5, 10}, {20, 20}},
                  {{10, 10}, {21, 3}, {3, 21}}},
        // The body's corners, the shutter and the label; between them the body is empty.
        ShapeCase{"save",
                  ToolIcon::save,
                  {{3, 3}, {3, 21}, {21, 21}, {7, 6}, {12, 13}},
                  {{4.7, 10.5}, {19.3, 10.5}}}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(ToolIcons, DrawnInTheGivenColourOnly) {
    for (const char* name : {"#DCDCDC", "#333333"}) {
        const QColor color(name);
        const QImage image = draw(ToolIcon::save, color);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 250)
                    continue;
                ++opaque;
                EXPECT_EQ(c.rgb(), color.rgb()) << x << ", " << y;
            }
        }
        EXPECT_GT(opaque, 100);
    }
}

TEST(ToolIcons, IconCarriesPixmapsForEveryToolbarSize) {
    const QIcon icon = figure::tool_icon(ToolIcon::zoom, Qt::white);
    ASSERT_FALSE(icon.isNull());
    for (const int size : {16, 24, 32}) {
        const QImage image = icon.pixmap(size, size).toImage();
        EXPECT_EQ(image.size(), QSize(size, size));
        int drawn = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                drawn += image.pixelColor(x, y).alpha() > 128;
        EXPECT_GT(drawn, size) << size;
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QDesktopWidget>
#include <QScreen>
#include <QWidget>

#include "app/window.h"

// Parameter names for test listings.
static void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}

namespace {

QRect available_area() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

class CenterWindow : public testing::TestWithParam<QSize> {};

TEST_P(CenterWindow, FrameCentreLiesOnTheAvailableAreasCentre) {
    QWidget window;
    window.resize(GetParam());
    // Start away from the centre so that a call that does nothing cannot pass.
    window.move(available_area().topLeft() + QPoint(3, 7));
    app::center_window(window);
    EXPECT_EQ(window.frameGeometry().center(), available_area().center());
    EXPECT_EQ(window.size(), GetParam());
}

// Even and odd sizes (QRect's centre rounds down), tiny, and larger than the screen.
INSTANTIATE_TEST_SUITE_P(Sizes, CenterWindow,
                         testing::Values(QSize(300, 200), QSize(301, 201), QSize(1, 1),
                                         QSize(1536, 979)));

TEST(CenterWindowPlacement, ExpectedTopLeftForAKnownSize) {
    const QRect area = available_area();
    QWidget window;
    // Every centred window has its title set first; a window that has never had a title,
    // position or frame reports a frame one pixel short on each axis.
    window.setWindowTitle(QStringLiteral("centred"));
    window.resize(301, 200);
    app::center_window(window);
    // centre = left + (width - 1) / 2 for both rectangles.
    const int left = area.left() + (area.width() - 1) / 2 - (301 - 1) / 2;
    const int top = area.top() + (area.height() - 1) / 2 - (200 - 1) / 2;
    EXPECT_EQ(window.pos(), QPoint(left, top));
}

}  // namespace

/*
 * Drives real figure windows through synthetic Qt events and checks what the view, the canvas and
 * the saved image become. The fixture builds a figure with one plotted curve, hands it to
 * figure::show and keeps a guarded pointer to the window, so that teardown can close whatever a
 * test leaves open. Tests switch modes through the window's actions, send mouse or wheel events
 * straight to the canvas, and compare axes limits before and after. Expected positions come from
 * the axes' own to_data and to_pixels, read before the view moves, because those mappings change
 * with the view.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "figure/figure_canvas.h"
#include "figure/figure_window.h"

namespace {

using figure::Axes2D;
using figure::FigureWindow;
using figure::Interval;

// Each test gets its own fixture, but window numbers run on across windows, so tests compare
// numbers with each other and not with fixed values.
class Window : public testing::Test {
  protected:
    // Ownership of the figure passes to figure::show, so later access goes through the returned
    // window. The pending events are processed before returning, so the window has handled its
    // show and layout when a test reads pixel positions. With the default 8 x 6 inches the canvas
    // is 800 x 600 pixels, which the fixed points in the tests rely on.
    FigureWindow* open(double w = 8, double h = 6) {
        auto fig = std::make_unique<figure::Figure>(w, h);
        fig->add_axes().plot({-10, 0, 10}, {100, 0, 100}, Qt::blue, "curve");
        FigureWindow* window = figure::show(std::move(fig));
        opened.push_back(window);
        QApplication::processEvents();
        return window;
    }
    // A window that a test has already closed and deleted leaves a null QPointer and is skipped.
    // Closing only schedules deletion, and without a running event loop the deferred deletes must
    // be sent by hand, otherwise windows would live on into the next test.
    void TearDown() override {
        for (const QPointer<FigureWindow>& w : opened)
            if (w)
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Builds the event as Qt would deliver it: a move names no button as its cause but lists the
    // held ones, and a release no longer lists the released button as held. Passing Qt::NoButton
    // with a move therefore gives a plain hover.
    static void mouse(QWidget* target, QEvent::Type type, QPointF at,
                      Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, at, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
    // Sends two moves, halfway and at the end, so a handler that adds up steps wrongly would miss
    // the final position.
    static void drag(QWidget* target, QPointF from, QPointF to) {
        mouse(target, QEvent::MouseButtonPress, from);
        mouse(target, QEvent::MouseMove, (from + to) / 2);
        mouse(target, QEvent::MouseMove, to);
        mouse(target, QEvent::MouseButtonRelease, to);
    }
    // The reference belongs to the window's figure and must not be used after the window is
    // deleted.
    static Axes2D& axes(FigureWindow* w) { return *w->figure().axes_2d().front(); }

    std::vector<QPointer<FigureWindow>> opened;
};

TEST_F(Window, EachShowOpensANewNumberedTopLevelWindow) {
    FigureWindow* first = open();
    FigureWindow* second = open();
    EXPECT_NE(first, second);
    EXPECT_EQ(second->number(), first->number() + 1);
    EXPECT_EQ(first->windowTitle(), QString("Figure %1").arg(first->number()));
    EXPECT_EQ(second->windowTitle(), QString("Figure %1").arg(second->number()));
    for (FigureWindow* w : {first, second}) {
        EXPECT_TRUE(w->isWindow());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->parentWidget(), nullptr);
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    }
}

// 100 pixels per inch: 6 x 4.5 inches gives 600 x 450.
TEST_F(Window, CanvasTakesTheFigureSizeInInches) {
    FigureWindow* w = open(6, 4.5);
    EXPECT_EQ(w->canvas()->size(), QSize(600, 450));
}

TEST_F(Window, ClosingDeletesTheWindow) {
    QPointer<FigureWindow> w = open();
    w->close();
    // The close alone leaves the object alive; this delivery of the deferred delete is what clears
    // the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(Window, PanDragMovesTheViewWithTheMouse) {
    FigureWindow* w = open();
    w->pan_action()->trigger();
    ASSERT_EQ(w->canvas()->mode(), figure::FigureCanvas::Mode::pan);
    const QPointF from(400, 300), to(500, 250);
    ASSERT_NE(w->canvas()->axes_at(from), nullptr);
    // The data point under the press must end up under the release point. It has to be read now,
    // since after the drag the same pixel maps to other data.
    const QPointF grabbed = axes(w).to_data(from);
    const Interval x0 = axes(w).xlim();
    drag(w->canvas(), from, to);
    const QPointF now = axes(w).to_data(to);
    EXPECT_NEAR(now.x(), grabbed.x(), 1e-9);
    EXPECT_NEAR(now.y(), grabbed.y(), 1e-9);
    EXPECT_LT(axes(w).xlim().lo, x0.lo);  // dragged right: the view moved left
    // Panning shifts both limits equally, so the span must not change.
    EXPECT_NEAR(axes(w).xlim().span(), x0.span(), 1e-9);
}

TEST_F(Window, ZoomRectangleBecomesTheView) {
    FigureWindow* w = open();
    w->zoom_action()->trigger();
    ASSERT_EQ(w->canvas()->mode(), figure::FigureCanvas::Mode::zoom);
    // Pixel y grows downwards, so a is the lower left corner and b the upper right one. That is
    // why the low limits come from a and the high limits from b.
    const QPointF a(250, 400), b(450, 200);
    ASSERT_NE(w->canvas()->axes_at(a), nullptr);
    const QPointF da = axes(w).to_data(a);
    const QPointF db = axes(w).to_data(b);
    // The drag is sent in single steps, because the rubber band exists only between press and
    // release and has to be checked in the middle.
    mouse(w->canvas(), QEvent::MouseButtonPress, a);
    mouse(w->canvas(), QEvent::MouseMove, b);
    ASSERT_TRUE(w->canvas()->rubber_band().has_value());
    mouse(w->canvas(), QEvent::MouseButtonRelease, b);
    EXPECT_FALSE(w->canvas()->rubber_band().has_value());
    EXPECT_NEAR(axes(w).xlim().lo, da.x(), 1e-9);
    EXPECT_NEAR(axes(w).xlim().hi, db.x(), 1e-9);
    EXPECT_NEAR(axes(w).ylim().lo, da.y(), 1e-9);
    EXPECT_NEAR(axes(w).ylim().hi, db.y(), 1e-9);
}

TEST_F(Window, PanAndZoomModesExcludeEachOther) {
    FigureWindow* w = open();
    w->pan_action()->trigger();
    w->zoom_action()->trigger();
    EXPECT_FALSE(w->pan_action()->isChecked());
    EXPECT_EQ(w->canvas()->mode(), figure::FigureCanvas::Mode::zoom);
    // Triggering the active mode's action a second time switches it off.
    w->zoom_action()->trigger();
    EXPECT_EQ(w->canvas()->mode(), figure::FigureCanvas::Mode::none);
    // Without a mode a drag changes nothing.
    const Interval before = axes(w).xlim();
    drag(w->canvas(), {300, 300}, {450, 200});
    EXPECT_EQ(axes(w).xlim(), before);
}

TEST_F(Window, WheelZoomsAroundTheCursor) {
    FigureWindow* w = open();
    const QPointF at(300, 200);
    ASSERT_NE(w->canvas()->axes_at(at), nullptr);
    const QPointF under = axes(w).to_data(at);
    const double span = axes(w).xlim().span();
    // An angle delta of 120 is one wheel notch, which scales the span by 0.85.
    QWheelEvent in(at, w->canvas()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->canvas(), &in);
    EXPECT_NEAR(axes(w).xlim().span(), span * 0.85, 1e-9 * span);
    const QPointF back = axes(w).to_pixels(under);
    EXPECT_NEAR(back.x(), at.x(), 1e-6);
    EXPECT_NEAR(back.y(), at.y(), 1e-6);
    // Two notches back from the zoomed view: 0.85 / 0.85² = 1 / 0.85 of the first span, so the
    // steps multiply and are not limited to one per event.
    QWheelEvent out(at, w->canvas()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, -240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w->canvas(), &out);
    EXPECT_NEAR(axes(w).xlim().span(), span / 0.85, 1e-9 * span);
}

// Uses both a pan and a zoom, so home has to go back to the first view and not just one step. The
// autoscale flags must come back along with the limits.
TEST_F(Window, HomeRestoresTheViewAsShown) {
    FigureWindow* w = open();
    const Interval x0 = axes(w).xlim(), y0 = axes(w).ylim();
    w->pan_action()->trigger();
    drag(w->canvas(), {400, 300}, {300, 350});
    w->zoom_action()->trigger();
    drag(w->canvas(), {250, 250}, {350, 350});
    ASSERT_NE(axes(w).xlim(), x0);
    w->home_action()->trigger();
    EXPECT_EQ(axes(w).xlim(), x0);
    EXPECT_EQ(axes(w).ylim(), y0);
    EXPECT_TRUE(axes(w).autoscale_x());
    EXPECT_TRUE(axes(w).autoscale_y());
}

// Builds its own figure because the limits must be fixed before the window is shown. Only x was
// fixed, so after the reset x is back at -3..3 without autoscaling while y still autoscales.
TEST_F(Window, HomeKeepsLimitsThatWereFixed) {
    auto fig = std::make_unique<figure::Figure>(8, 6);
    fig->add_axes().plot({0, 1}, {0, 1});
    fig->axes_2d().front()->set_xlim(-3, 3);
    FigureWindow* w = figure::show(std::move(fig));
    // Registered by hand, since this window did not come from open() and teardown would otherwise
    // miss it.
    opened.push_back(w);
    QApplication::processEvents();
    axes(w).zoom_at({400, 300}, 0.5);
    w->reset_view();
    EXPECT_EQ(axes(w).xlim(), (Interval{-3, 3}));
    EXPECT_FALSE(axes(w).autoscale_x());
    EXPECT_TRUE(axes(w).autoscale_y());
}

TEST_F(Window, StatusLineShowsTheDataUnderTheCursor) {
    FigureWindow* w = open();
    const QPointF at(333, 222);
    ASSERT_NE(w->canvas()->axes_at(at), nullptr);
    const QPointF data = axes(w).to_data(at);
    mouse(w->canvas(), QEvent::MouseMove, at, Qt::NoButton);
    QString text = w->status_text();
    ASSERT_TRUE(text.startsWith("x=")) << qPrintable(text);
    // The text can carry the typographic minus U+2212; it becomes an ASCII hyphen so that the
    // numbers can be parsed.
    text.replace(QChar(0x2212), '-');
    const QStringList parts = text.split("  ");
    ASSERT_EQ(parts.size(), 2) << qPrintable(text);
    ASSERT_TRUE(parts[1].startsWith("y="));
    // Data units per pixel: the text is rounded, so it only has to be right to within one pixel's
    // worth of data.
    const double per_px_x = axes(w).xlim().span() / axes(w).box().width();
    const double per_px_y = axes(w).ylim().span() / axes(w).box().height();
    EXPECT_NEAR(parts[0].mid(2).toDouble(), data.x(), per_px_x);
    EXPECT_NEAR(parts[1].mid(2).toDouble(), data.y(), per_px_y);
    // Outside the axes the line is empty.
    mouse(w->canvas(), QEvent::MouseMove, {3, 3}, Qt::NoButton);
    EXPECT_TRUE(w->status_text().isEmpty());
}

TEST_F(Window, SavesWhatItShows) {
    FigureWindow* w = open(4, 3);
    // Panning first makes the shown view differ from the initial one, so a file saved from the
    // initial view would fail the comparison.
    w->pan_action()->trigger();
    drag(w->canvas(), {200, 150}, {260, 150});
    QTemporaryDir dir;
    const QString path = dir.filePath("shown.png");
    ASSERT_TRUE(w->save_figure(path));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(400, 300));
    // QImage equality also compares formats, and a loaded PNG may have another one than the
    // rendered image, so both are converted first.
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
              w->figure().to_image().convertToFormat(QImage::Format_RGB32));
}

}  // namespace

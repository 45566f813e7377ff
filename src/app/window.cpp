#include "app/window.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QRect>
#include <QWidget>

namespace app {

void center_window(QWidget& window) {
    QRect frame = window.frameGeometry();
    // The default screen's available area: the primary screen without task bars and docks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const QRect available = QApplication::desktop()->availableGeometry();
#pragma GCC diagnostic pop
    frame.moveCenter(available.center());
    window.move(frame.topLeft());
}

}  // namespace app

#pragma once
// The program's start-up sequence, shared by the entry point and the start-up benchmark.
#include <QSize>

class QApplication;

namespace app {

// Before the application object exists: toolkit attributes and the raster-only X11 choice.
void prepare_toolkit();
// Identity, icon, font and the dark theme of the application object.
void configure_application(QApplication& application);
// The available area of the primary screen, in device-independent pixels.
QSize available_screen_size();

}  // namespace app

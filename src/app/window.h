#pragma once
// Placement shared by the windows that centre themselves.
class QWidget;

namespace app {

// Moves the window so that the centre of its frame lies on the centre of the default screen's
// available area (the screen minus task bars and docks). Called once, before the first show.
void center_window(QWidget& window);

}  // namespace app

// Start-up: the application object, its identity, icon, font and dark theme, then the main
// window sized to the primary screen, and the event loop.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/startup.h"
#include "figure/figure_window.h"
#include "workspace/equation_solver.h"

namespace {

bool env_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

bool platform_given_on_command_line(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

// The X11 platform plug-in aborts the process when it finds no display; say so plainly instead.
bool display_missing(int argc, char** argv) {
    if (platform_given_on_command_line(argc, argv)) {
        return false;
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool x11_platform =
        platform == nullptr || *platform == '\0' || std::strncmp(platform, "xcb", 3) == 0;
    return x11_platform && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (display_missing(argc, argv)) {
        std::fputs(
            "orvane: no display found (DISPLAY is not set); run it on a desktop or under "
            "xvfb-run\n",
            stderr);
        return 1;
    }

    // The plotting engine is bound to the toolkit before any window exists, so that every
    // figure is a top-level window of this application served by its event loop.
    figure::bind_to_application();
    app::prepare_toolkit();
    QApplication application(argc, argv);
    app::configure_application(application);

    const QSize available = app::available_screen_size();
    EquationSolver window(available.width(), available.height());
    window.show();

    return QApplication::exec();
}

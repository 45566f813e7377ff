// Start-up: the application object, its identity, icon, font and dark theme, then the main
// window sized to the primary screen, and the event loop.
#include <QApplication>
#include <QFont>
#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/identity.h"
#include "app/styles.h"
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
    // Every window, figures included, paints with QPainter on raster surfaces, so the X11
    // plug-in need not load an OpenGL driver at start-up (with a software renderer that is half
    // the start-up time). A choice made in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf8(app::APP_NAME));
    QApplication::setApplicationVersion(QString::fromUtf8(app::APP_VERSION));
    QApplication::setOrganizationName(QString::fromUtf8(app::AUTHOR));
    const QIcon icon = app::get_app_icon();
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 12));
    application.setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EquationSolver window(available.width(), available.height());
    window.show();

    return QApplication::exec();
}

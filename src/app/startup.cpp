#include "app/startup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QScreen>

#include "app/identity.h"
#include "app/styles.h"

namespace app {

void prepare_toolkit() {
    // Every window, figures included, paints with QPainter on raster surfaces, so the X11
    // plug-in need not load an OpenGL driver at start-up (with a software renderer that is half
    // the start-up time). A choice made in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
}

void configure_application(QApplication& application) {
    QApplication::setApplicationName(QString::fromUtf8(APP_NAME));
    QApplication::setApplicationVersion(QString::fromUtf8(APP_VERSION));
    QApplication::setOrganizationName(QString::fromUtf8(AUTHOR));
    const QIcon icon = get_app_icon();
    if (!icon.isNull()) {
        QApplication::setWindowIcon(icon);
    }
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 12));
    application.setStyleSheet(QString::fromUtf8(COMMON_STYLE));
}

QSize available_screen_size() {
    return QGuiApplication::primaryScreen()->availableGeometry().size();
}

}  // namespace app

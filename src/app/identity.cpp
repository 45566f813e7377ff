/*
 * Locates the icon from the executable's resolved directory, and yields an empty path, then a null
 * icon, when no candidate is a file.
 */
#include "app/identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace app {

QString base_directory() {
    const QString dir = QCoreApplication::applicationDirPath();
    // canonicalFilePath() is empty for a path that does not exist; the unresolved directory then
    // serves.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    return canonical.isEmpty() ? dir : canonical;
}

QString icon_path(const QString& base_dir) {
    const QDir base(base_dir);
    // Beside the executable (a build tree, or a bundle), then the installed data folder.
    const QString candidates[] = {
        base.filePath(QLatin1String(ICON_NAME)),
        base.filePath(QStringLiteral("../share/orvane/") + QLatin1String(ICON_NAME)),
    };
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isFile()) {
            // The cleaning folds the "..": /usr/bin/../share/orvane/icon.png becomes
            // /usr/share/orvane/icon.png.
            return QDir::cleanPath(info.absoluteFilePath());
        }
    }
    return {};
}

QIcon get_app_icon() {
    const QString path = icon_path(base_directory());
    return path.isEmpty() ? QIcon() : QIcon(path);
}

}  // namespace app

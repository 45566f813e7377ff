// Renders the application icon at the sizes of the hicolor icon theme.
//
//   orvane_icon_sizes SOURCE.png OUTPUT_DIR NAME SIZE...
//
// writes OUTPUT_DIR/<n>x<n>/apps/NAME.png for every SIZE n. The source is scaled with smooth
// (area-averaging) filtering; a source that is not square keeps its proportions and is centred
// on a transparent square. Needs no display: QImage works without an application object.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace {

constexpr int MIN_SIZE = 1;
constexpr int MAX_SIZE = 1024;

int fail(const QString& message) {
    std::fprintf(stderr, "orvane_icon_sizes: %s\n", qPrintable(message));
    return 1;
}

QImage render_square(const QImage& source, int size) {
    const QImage scaled = source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (scaled.width() == size && scaled.height() == size) {
        return scaled;
    }
    QImage square(size, size, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return square;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        return fail("usage: orvane_icon_sizes SOURCE.png OUTPUT_DIR NAME SIZE...");
    }
    const QString source_path = QString::fromLocal8Bit(argv[1]);
    const QString output_dir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);

    QImage source(source_path);
    if (source.isNull()) {
        return fail(QStringLiteral("cannot read the image %1").arg(source_path));
    }
    // 8 bits per channel with alpha: the usual form of theme icons, whatever the source uses.
    source = source.convertToFormat(QImage::Format_ARGB32);

    for (int i = 4; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < MIN_SIZE || size > MAX_SIZE) {
            return fail(QStringLiteral("not an icon size: %1").arg(argv[i]));
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(output_dir).arg(size);
        if (!QDir().mkpath(dir)) {
            return fail(QStringLiteral("cannot create the folder %1").arg(dir));
        }
        const QString path = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!render_square(source, size).save(path, "PNG")) {
            return fail(QStringLiteral("cannot write %1").arg(path));
        }
    }
    return 0;
}

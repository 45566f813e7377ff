// Answers the install test's questions with the program's own code and Qt's image reader:
//   install_probe icon FOLDER        the icon the program would load if its executable lived in
//                                    FOLDER; exit status 1 when it would find none
//   install_probe version            APP_VERSION
//   install_probe website            WEBSITE_URL
//   install_probe rendition SOURCE ICON SIZE
//                                    exit status 0 when ICON is a SIZE x SIZE rendering of
//                                    SOURCE: scaling by area averaging keeps the mean colour and
//                                    opacity, so both must match the source's closely
#include <QImage>
#include <QString>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/identity.h"

namespace {

// Largest accepted difference of a mean channel value, on the 0..255 scale.
constexpr double MEAN_TOLERANCE = 3.0;

// Mean of the premultiplied red, green, blue and alpha channels.
std::array<double, 4> mean_channels(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::array<double, 4> sum{};
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            sum[0] += qRed(line[x]);
            sum[1] += qGreen(line[x]);
            sum[2] += qBlue(line[x]);
            sum[3] += qAlpha(line[x]);
        }
    }
    const double count = double(argb.width()) * argb.height();
    for (double& s : sum) {
        s /= count;
    }
    return sum;
}

int check_rendition(const char* source_path, const char* icon_path, const char* size_text) {
    const QImage source(QString::fromLocal8Bit(source_path));
    const QImage icon(QString::fromLocal8Bit(icon_path));
    const int size = std::atoi(size_text);
    if (source.isNull() || icon.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", source.isNull() ? source_path : icon_path);
        return 1;
    }
    if (icon.width() != size || icon.height() != size) {
        std::fprintf(stderr, "%s is %d x %d, not %d x %d\n", icon_path, icon.width(), icon.height(),
                     size, size);
        return 1;
    }
    const auto want = mean_channels(source);
    const auto got = mean_channels(icon);
    static constexpr const char* NAMES[] = {"red", "green", "blue", "alpha"};
    int result = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (std::abs(want[i] - got[i]) > MEAN_TOLERANCE) {
            std::fprintf(stderr, "%s: mean %s %.1f, the source's %.1f\n", icon_path, NAMES[i],
                         got[i], want[i]);
            result = 1;
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "icon") == 0) {
        const QString path = app::icon_path(QString::fromLocal8Bit(argv[2]));
        if (path.isEmpty()) {
            return 1;
        }
        std::printf("%s\n", path.toLocal8Bit().constData());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "version") == 0) {
        std::printf("%s\n", app::APP_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "website") == 0) {
        std::printf("%s\n", app::WEBSITE_URL);
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "rendition") == 0) {
        return check_rendition(argv[2], argv[3], argv[4]);
    }
    std::fprintf(stderr,
                 "usage: install_probe icon FOLDER | version | website | "
                 "rendition SOURCE ICON SIZE\n");
    return 2;
}

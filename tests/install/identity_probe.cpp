// Answers questions about the program's identity with the program's own code, for the install
// test:
//   identity_probe icon FOLDER   the icon the program would load if its executable lived in
//                                FOLDER; exit status 1 when it would find none
//   identity_probe version       APP_VERSION
//   identity_probe website       WEBSITE_URL
#include <QString>
#include <cstdio>
#include <cstring>

#include "app/identity.h"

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
    std::fprintf(stderr, "usage: identity_probe icon FOLDER | version | website\n");
    return 2;
}

// Prints the icon the program would load if its executable lived in FOLDER, using the program's
// own lookup; exits with 1 when it would find none.
#include <QString>
#include <cstdio>

#include "app/identity.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_lookup FOLDER\n");
        return 2;
    }
    const QString path = app::icon_path(QString::fromLocal8Bit(argv[1]));
    if (path.isEmpty()) {
        return 1;
    }
    std::printf("%s\n", path.toLocal8Bit().constData());
    return 0;
}

/*
 * Starts the built program as a child process without a display and checks its exit status and
 * both output streams. Each NoDisplay parameter states the QT_QPA_PLATFORM and DISPLAY of one run.
 * PrintTo makes those values readable in failure messages.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct NoDisplay {
    const char* platform;  // QT_QPA_PLATFORM, or nullptr for unset
    const char* display;   // DISPLAY, or nullptr for unset
};

void PrintTo(const NoDisplay& c, std::ostream* out) {
    *out << "QT_QPA_PLATFORM=" << (c.platform ? c.platform : "(unset)")
         << " DISPLAY=" << (c.display ? c.display : "(unset)");
}

class StartWithoutDisplay : public testing::TestWithParam<NoDisplay> {};

// Without a display the program says so in one line and exits with status 1, instead of the
// X11 plug-in's abort.
TEST_P(StartWithoutDisplay, SaysSoAndExitsWithOne) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The inherited values go first; otherwise the desktop session running the tests could supply
    // a display.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    if (GetParam().platform != nullptr) {
        environment.insert("QT_QPA_PLATFORM", GetParam().platform);
    }
    // A nullptr leaves the variable out of the environment, as the removal above left it.
    if (GetParam().display != nullptr) {
        environment.insert("DISPLAY", GetParam().display);
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ORVANE_PATH), QStringList());
    // The limit is 30 seconds, given in milliseconds; a program that keeps running past it fails
    // the test here.
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString error = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(error.startsWith("orvane: no display found")) << error.toStdString();
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Environments, StartWithoutDisplay,
                         testing::Values(NoDisplay{nullptr, nullptr}, NoDisplay{"xcb", nullptr},
                                         NoDisplay{"", ""}));

}  // namespace

// The main window: built and shown until its first paint (target under 100 ms), and the whole
// program from process start to the main window's first paint (target under 400 ms).
//
// The second benchmark starts this same program as a child with --first-paint-child; the child
// runs the program's start-up sequence and exits as soon as the main window has painted. It uses
// the platform of the environment: QT_QPA_PLATFORM=offscreen, or an X server under xvfb-run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTimer>

#include <cstring>

#include "app/identity.h"
#include "app/startup.h"
#include "app/styles.h"
#include "figure/figure_window.h"
#include "workspace/equation_solver.h"

namespace {

// Notes the first paint of the widget it watches.
class FirstPaint : public QObject {
  public:
    bool painted = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

void BM_MainWindowBuildShowAndPaint(benchmark::State& state) {
    const QSize screen = app::available_screen_size();
    for (auto _ : state) {
        EquationSolver window(screen.width(), screen.height());
        FirstPaint watcher;
        window.installEventFilter(&watcher);
        window.show();
        QElapsedTimer waited;
        waited.start();
        while (!watcher.painted && waited.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (!watcher.painted) {
            state.SkipWithError("the main window was not painted");
            break;
        }
        window.removeEventFilter(&watcher);
    }
}
BENCHMARK(BM_MainWindowBuildShowAndPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ProcessStartToFirstPaint(benchmark::State& state) {
    const QString self = QCoreApplication::applicationFilePath();
    for (auto _ : state) {
        QProcess child;
        child.start(self, {QStringLiteral("--first-paint-child")});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not paint its main window");
            break;
        }
    }
}
BENCHMARK(BM_ProcessStartToFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// The program's start-up, then an exit at the main window's first paint.
int run_first_paint_child(int argc, char** argv) {
    figure::bind_to_application();
    app::prepare_toolkit();
    QApplication application(argc, argv);
    app::configure_application(application);
    const QSize available = app::available_screen_size();
    EquationSolver window(available.width(), available.height());

    class QuitOnPaint : public QObject {
      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return QObject::eventFilter(watched, event);
        }
    } quit_on_paint;
    window.installEventFilter(&quit_on_paint);
    window.show();
    // A child that never paints must not hang the benchmark.
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(2); });
    return QApplication::exec();
}

QtMessageHandler default_handler = nullptr;

// The offscreen platform warns on every window shown; the warning says nothing about speed.
void drop_platform_warnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (!message.contains(QLatin1String("propagateSizeHints"))) {
        default_handler(type, context, message);
    }
}

}  // namespace

int main(int argc, char** argv) {
    default_handler = qInstallMessageHandler(drop_platform_warnings);
    if (argc > 1 && std::strcmp(argv[1], "--first-paint-child") == 0) {
        return run_first_paint_child(argc, argv);
    }
    QApplication application(argc, argv);
    application.setStyleSheet(QString::fromUtf8(app::COMMON_STYLE));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

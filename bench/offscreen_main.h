#pragma once
// The main function of a benchmark program that needs a QApplication: without a display the
// widgets and figures are drawn on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>

namespace bench {

inline int run_offscreen(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench

#define ORVANE_BENCHMARK_OFFSCREEN_MAIN()        \
    int main(int argc, char** argv) {            \
        return bench::run_offscreen(argc, argv); \
    }

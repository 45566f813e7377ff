// Rendering the function graph: 400-point curve, two markers, two reference lines, grid,
// legend and title, at 800 × 600 into an offscreen image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <cmath>

#include "figure/figure.h"
#include "offscreen_main.h"

namespace {

std::unique_ptr<figure::Figure> graph_figure() {
    auto fig = std::make_unique<figure::Figure>(8, 6, figure::dark_background());
    fig->set_facecolor(QColor("#252526"));
    figure::Axes2D& ax = fig->add_axes();
    ax.set_facecolor(QColor("#2D2D30"));
    std::vector<double> x(400), y(400);
    // Dividing by 399 rather than 400 includes both ends: i = 0 gives -10 and i = 399 gives 10.
    for (int i = 0; i < 400; ++i) {
        x[i] = -10 + 20.0 * i / 399;
        y[i] = x[i] * x[i] - 5 * x[i] + 6;
    }
    ax.plot(x, y, QColor("#6C8CD5"), "y = x**2 - 5*x + 6");
    // The markers sit on the curve's roots: 4 - 10 + 6 and 9 - 15 + 6 are both 0.
    ax.scatter({2, 3}, {0, 0}, QColor("#8EB5FF"), 3);
    ax.axhline(0, QColor("#8EB5FF"), 1, figure::line_style("--"), 0.7);
    ax.axvline(0, QColor("#8EB5FF"), 1, figure::line_style("--"), 0.7);
    ax.tick_params(QColor("#DCDCDC"));
    ax.grid(true, QColor("#3F3F46"));
    ax.legend();
    ax.set_title("Orvane : Graph of x**2 - 5*x + 6", QColor("#8EB5FF"));
    return fig;
}

void BM_RenderGraph800x600(benchmark::State& state) {
    const auto fig = graph_figure();
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    // Figure and image are made once and each pass paints over the pixels of the one before, so
    // neither building the model nor allocating the image is timed.
    for (auto _ : state) {
        QPainter painter(&image);
        fig->render(painter, QRectF(0, 0, 800, 600));
        // Finishes the painting before the pixels are read, so that the whole drawing falls within
        // the pass.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RenderGraph800x600)->Unit(benchmark::kMillisecond);

void BM_GraphToImage(benchmark::State& state) {
    const auto fig = graph_figure();
    for (auto _ : state) {
        // The figure supplies the image here, so whatever to_image does to create it counts in the
        // time, unlike in the benchmark above.
        QImage image = fig->to_image();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_GraphToImage)->Unit(benchmark::kMillisecond);

}  // namespace

ORVANE_BENCHMARK_OFFSCREEN_MAIN()

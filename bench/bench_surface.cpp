// The surface and contour figures of the 3-D tool window: sampling z = f(x, y), building the
// figures and rendering them offscreen, one redraw while the view turns, and the largest
// resolution the window accepts. Run with --benchmark_repetitions=N to get medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <variant>

#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/symbols.h"
#include "figure/axes3d.h"
#include "figure/figure.h"
#include "offscreen_main.h"
#include "plots/surface_figures.h"
#include "plots/surface_sampling.h"

namespace {

plots::SampledSurface sampled(const char* resolution) {
    auto result = plots::sample_surface("sin(x)*cos(y)", "-5", "5", resolution);
    return std::get<plots::SampledSurface>(std::move(result));
}

void render_into(const figure::Figure& fig, QImage& image) {
    QPainter painter(&image);
    fig.render(painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

void BM_SampleSinCos100(benchmark::State& state) {
    for (auto _ : state) {
        auto result = plots::sample_surface("sin(x)*cos(y)", "-5", "5", "100");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_SampleSinCos100)->Unit(benchmark::kMicrosecond);

// The grid alone, for a function parsed and compiled once.
void BM_SampleGridSinCos100(benchmark::State& state) {
    const cas::NumericFunction f(cas::parse("sin(x)*cos(y)"), {cas::x_symbol(), cas::y_symbol()});
    for (auto _ : state) {
        figure::GridData grid = plots::sample_grid(f, -5, 5, 100);
        benchmark::DoNotOptimize(grid.z.data());
    }
}
BENCHMARK(BM_SampleGridSinCos100)->Unit(benchmark::kMicrosecond);

// Building and rendering the surface figure from sampled data, at its own 1000 × 800 pixels.
void BM_SurfaceFigure1000x800(benchmark::State& state) {
    const plots::SampledSurface surface = sampled("100");
    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto fig = plots::make_surface_figure(surface);
        render_into(*fig, image);
    }
}
BENCHMARK(BM_SurfaceFigure1000x800)->Unit(benchmark::kMillisecond);

// One frame while dragging: the view turns by a degree, the figure is drawn again.
void BM_RotationRedraw(benchmark::State& state) {
    const auto fig = plots::make_surface_figure(sampled("100"));
    auto& axes = static_cast<figure::Axes3D&>(*fig->axes().front());
    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
    double azimuth = 45;
    for (auto _ : state) {
        azimuth += 1;
        axes.view_init(25, azimuth);
        render_into(*fig, image);
    }
}
BENCHMARK(BM_RotationRedraw)->Unit(benchmark::kMillisecond);

void BM_ContourFigure800x600(benchmark::State& state) {
    const plots::SampledSurface surface = sampled("100");
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto fig = plots::make_contour_figure(surface);
        render_into(*fig, image);
    }
}
BENCHMARK(BM_ContourFigure800x600)->Unit(benchmark::kMillisecond);

// The whole request at resolution 1,000: sampling, building and the first drawing.
void BM_SurfaceResolution1000(benchmark::State& state) {
    QImage image(1000, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto fig = plots::make_surface_figure(sampled("1000"));
        render_into(*fig, image);
    }
}
BENCHMARK(BM_SurfaceResolution1000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ContourResolution1000(benchmark::State& state) {
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto fig = plots::make_contour_figure(sampled("1000"));
        render_into(*fig, image);
    }
}
BENCHMARK(BM_ContourResolution1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

ORVANE_BENCHMARK_OFFSCREEN_MAIN()

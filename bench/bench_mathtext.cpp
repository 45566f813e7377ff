// Math text: laying out and drawing a surface figure's title, from memory and anew.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "figure/mathtext/math_text.h"
#include "figure/renderer.h"
#include "offscreen_main.h"

namespace {

const QString TITLE = R"($z = \frac{x^{2}}{y + 1} - e^{-x y}$)";

void lay_out_and_draw(QImage& image, const QFont& font, const QString& text = TITLE) {
    QPainter painter(&image);
    figure::Renderer renderer(painter);
    renderer.draw_text(text, font, Qt::white, {200, 50}, figure::HAlign::center,
                       figure::VAlign::center);
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
}

// The first formula of a program, after plain text (tick labels) was drawn: the faces of the
// formula's sizes are loaded as well. Meaningful in its first repetition only.
void BM_MathTitleFirstInProgram(benchmark::State& state) {
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    const QFont font = figure::Renderer::font("DejaVu Sans", 12);
    lay_out_and_draw(image, font, "0.25");
    for (auto _ : state)
        lay_out_and_draw(image, font);
}
BENCHMARK(BM_MathTitleFirstInProgram)->Iterations(1)->Unit(benchmark::kMicrosecond);

// A title not laid out before, with its fonts known: parse, typeset and draw.
void BM_MathTitleNew(benchmark::State& state) {
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    const QFont font = figure::Renderer::font("DejaVu Sans", 12);
    for (auto _ : state) {
        figure::mathtext::MathText::clear_cache();
        lay_out_and_draw(image, font);
    }
}
BENCHMARK(BM_MathTitleNew)->Unit(benchmark::kMicrosecond);

// A redraw: the layout comes from memory.
void BM_MathTitleRedraw(benchmark::State& state) {
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    const QFont font = figure::Renderer::font("DejaVu Sans", 12);
    lay_out_and_draw(image, font);
    for (auto _ : state)
        lay_out_and_draw(image, font);
}
BENCHMARK(BM_MathTitleRedraw)->Unit(benchmark::kMicrosecond);

// The same title as plain text, for comparison.
void BM_PlainTitleRedraw(benchmark::State& state) {
    QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
    const QFont font = figure::Renderer::font("DejaVu Sans", 12);
    const QString plain = "z = x**2/(y + 1) - exp(-x*y)";
    for (auto _ : state)
        lay_out_and_draw(image, font, plain);
}
BENCHMARK(BM_PlainTitleRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

ORVANE_BENCHMARK_OFFSCREEN_MAIN()

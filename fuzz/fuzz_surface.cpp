// The surface window's sampling: four lines (function, domain start, domain end, resolution)
// either give a grid of the asked resolution with finite values and positions only, or a
// refusal with a message.
#include <QString>
#include <QStringList>
#include <cmath>
#include <variant>

#include "fuzz_target.h"
#include "plots/surface_sampling.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    const QStringList fields =
        QString::fromUtf8(input.data(), static_cast<int>(input.size())).split(QLatin1Char('\n'));
    const auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
    const auto sampled = plots::sample_surface(field(0), field(1), field(2), field(3));
    if (const auto* failure = std::get_if<plots::SamplingFailure>(&sampled)) {
        if (failure->message.trimmed().isEmpty())
            fuzz::fail("a refusal without a message", input);
        return 0;
    }
    const auto& surface = std::get<plots::SampledSurface>(sampled);
    const int n = surface.resolution;
    if (n < plots::MIN_RESOLUTION || n > plots::MAX_RESOLUTION)
        fuzz::fail("a grid outside the allowed resolutions", input);
    if (!surface.grid.valid() || surface.grid.rows != n || surface.grid.cols != n)
        fuzz::fail("a grid of the wrong shape", input);
    for (double z : surface.grid.z)
        if (!std::isfinite(z))
            fuzz::fail("a sample that is not finite", input);
    // The figures scale their axes to the positions: an infinite one has no scale.
    for (std::size_t k = 0; k < surface.grid.x.size(); ++k)
        if (!std::isfinite(surface.grid.x[k]) || !std::isfinite(surface.grid.y[k]))
            fuzz::fail("a grid position that is not finite", input);
    return 0;
}

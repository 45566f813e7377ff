// Every expression in x and y that parses compiles to a numeric function or gives a CasError;
// compiled, it evaluates over a small grid without throwing, and a point agrees with the grid.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "cas/numeric_function.h"
#include "cas/parser.h"
#include "cas/symbols.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    std::optional<cas::NumericFunction> f;
    fuzz::refusals_allowed(input, [&] {
        f.emplace(cas::parse(input),
                  std::vector<GiNaC::symbol>{cas::x_symbol(), cas::symbol_named("y")});
    });
    if (!f)
        return 0;
    try {
        const std::vector<double> xs = cas::linspace(-3, 3, 7);
        const std::vector<double> ys = cas::linspace(-2, 2, 5);
        const std::vector<double> grid = f->evaluate_grid(xs, ys);
        if (grid.size() != xs.size() * ys.size())
            fuzz::fail("the grid has the wrong number of values", input);
        const double point[] = {xs[4], ys[1]};
        const double at = f->evaluate_at(point);
        const double in_grid = grid[1 * xs.size() + 4];
        const bool same = (std::isnan(at) && std::isnan(in_grid)) || at == in_grid ||
                          std::abs(at - in_grid) <= 1e-9 * std::max(1.0, std::abs(at));
        if (!same)
            fuzz::fail("a point and the grid disagree", input);
    } catch (const std::exception& e) {
        fuzz::fail(std::string("evaluation threw: ") + e.what(), input);
    }
    return 0;
}

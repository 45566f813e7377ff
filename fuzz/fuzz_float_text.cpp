// The circle window's number fields: any text reads as a finite double or as nothing, and a
// double printed by the window reads back as the same double.
#include <cmath>

#include "fuzz_target.h"
#include "plots/float_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    const std::optional<double> value = plots::parse_float(input);
    if (!value)
        return 0;
    if (!std::isfinite(*value))
        fuzz::fail("a number field read a value that is not finite", input);
    const std::string printed = plots::float_text(*value);
    const std::optional<double> again = plots::parse_float(printed);
    if (!again || *again != *value)
        fuzz::fail("the printed number " + printed + " reads back differently", input);
    return 0;
}

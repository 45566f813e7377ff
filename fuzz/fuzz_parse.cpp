// Parsing any text gives an expression or a CasError.
#include "cas/parser.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    fuzz::refusals_allowed(input, [&] { cas::parse(input); });
    return 0;
}

// Factoring of every expression that parses gives a printed result or a CasError.
#include "cas/factored.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    fuzz::refusals_allowed(input, [&] {
        const GiNaC::ex e = cas::parse(input);
        cas::print(cas::factor_form(e));
    });
    return 0;
}

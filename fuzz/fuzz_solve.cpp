// Solving f(x) = 0 for every expression that parses gives a printed list or a CasError.
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/symbols.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    fuzz::refusals_allowed(input, [&] {
        const GiNaC::ex e = cas::parse(input);
        cas::print_list(cas::solve(e, cas::x_symbol()));
    });
    return 0;
}

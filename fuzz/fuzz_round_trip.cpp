// The shown form of every expression that parses reads back, and prints the same again (floats
// print to 15 digits, so the text, not the expression, is what must stay); without floats the
// expression read back is equal to the first.
#include "cas/parser.h"
#include "cas/printer.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    fuzz::refusals_allowed(input, [&] {
        const GiNaC::ex e = cas::parse(input);
        // A result longer than the input accepts (sin(10**100000) has 100,006 characters) is
        // refused as it is shown; every text that is shown must read back.
        const std::string printed = cas::print_result(e);
        GiNaC::ex again;
        try {
            again = cas::parse(printed);
        } catch (const cas::CasError& error) {
            fuzz::fail("the printed form " + printed + " does not parse: " + error.what(), input);
        }
        if (cas::print(again) != printed)
            fuzz::fail("the printed form " + printed + " prints differently once read", input);
        if (e.info(GiNaC::info_flags::crational_polynomial) && !again.is_equal(e))
            fuzz::fail("the printed form " + printed + " reads back as another expression", input);
    });
    return 0;
}

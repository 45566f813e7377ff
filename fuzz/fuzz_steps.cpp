// The step-by-step explanation never throws: it explains, or says why it cannot.
#include "cas/step_by_step.h"
#include "fuzz_target.h"

// Unlike the targets built on refusals_allowed, a CasError that escapes here is a finding too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input = fuzz::text_of(data, size);
    try {
        const cas::StepOutcome outcome = cas::step_by_step(input);
        // An outcome of another kind passes unchecked. fail() aborts rather than throws, so the
        // catch below does not see these failures.
        if (outcome.kind == cas::StepOutcome::Kind::Failed && outcome.message.empty())
            fuzz::fail("a failure without a message", input);
        if (outcome.kind == cas::StepOutcome::Kind::Explained && outcome.lines.empty())
            fuzz::fail("an explanation without lines", input);
    } catch (const std::exception& e) {
        fuzz::fail(std::string("step_by_step threw: ") + e.what(), input);
    }
    return 0;
}

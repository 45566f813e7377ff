#pragma once
// Shared by the fuzz targets: the input bytes as text, and a check that stops the run with a
// message when an invariant fails, so that libFuzzer records the input as a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "cas/error.h"

namespace fuzz {

inline std::string_view text_of(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

[[noreturn]] inline void fail(std::string_view what, std::string_view input) {
    // Long texts shortened, so that the log stays readable; the input is saved in full.
    const auto shown = [](std::string_view t) {
        return static_cast<int>(std::min<size_t>(t.size(), 300));
    };
    std::fprintf(stderr, "invariant failed: %.*s\ninput: %.*s\n", shown(what), what.data(),
                 shown(input), input.data());
    std::abort();
}

// Runs one operation of the algebra layer: a CasError is a refusal the user reads, anything
// else escaping (another exception type) is a finding.
template <typename F>
void refusals_allowed(std::string_view input, F&& operation) {
    try {
        operation();
    } catch (const cas::CasError& e) {
        if (std::string_view(e.what()).empty())
            fail("a refusal without a message", input);
    } catch (const std::exception& e) {
        fail(std::string("an exception that is not a CasError: ") + e.what(), input);
    }
}

}  // namespace fuzz

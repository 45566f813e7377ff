#pragma once
// The step-by-step explanation of how f(x) = 0 is solved, as a pure function of the input text,
// so that it can be tested and timed without windows. The window adds its outcome to the log.
#include <string>
#include <string_view>
#include <vector>

namespace cas {

struct StepOutcome {
    enum class Kind {
        NoEquation,  // the input was empty or blank
        Explained,   // `lines` holds the explanation
        Failed,      // `message` holds the algebra layer's description of the failure
    };
    Kind kind = Kind::NoEquation;
    std::vector<std::string> lines;
    std::string message;

    // The lines joined by line feeds.
    std::string text() const;
};

// Explains f(x) = 0 for the expression f given as text. Never throws: every failure of parsing
// or of an algebra operation becomes a `failed` outcome, and the lines gathered so far are dropped.
StepOutcome step_by_step(std::string_view input);

}  // namespace cas

// orvane-algebra MODE: a command-line probe of the algebra layer, for checking answers in bulk
// and for timing the algebra as a whole process. It reads one expression per line on standard
// input and prints one result per line: the printed form, "error: {message}", or, in the steps
// mode, the explanation's lines followed by one empty line.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>

#include "cas/algebra.h"
#include "cas/evaluate.h"
#include "cas/factored.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/solve.h"
#include "cas/step_by_step.h"
#include "cas/symbols.h"

namespace {

constexpr std::string_view kUsage =
    "usage: orvane-algebra MODE < expressions\n"
    "Reads one expression per line and prints one result per line.\n"
    "MODE is one of:\n"
    "  eval      the numeric value at 15 significant digits\n"
    "  simplify  the simplified expression\n"
    "  factor    the factored expression\n"
    "  solve     the solutions of expression = 0 for x, as a list\n"
    "  latex     the LaTeX form\n"
    "  steps     the step-by-step explanation, followed by an empty line\n"
    "A failure prints \"error: \" and its description.\n";

enum class Mode { eval, simplify, factor, solve, latex, steps };

bool mode_named(std::string_view name, Mode& mode) {
    static constexpr std::pair<std::string_view, Mode> kModes[] = {
        {"eval", Mode::eval},   {"simplify", Mode::simplify}, {"factor", Mode::factor},
        {"solve", Mode::solve}, {"latex", Mode::latex},       {"steps", Mode::steps},
    };
    for (const auto& [text, value] : kModes) {
        if (name == text) {
            mode = value;
            return true;
        }
    }
    return false;
}

// A failure's description on one line, so that every result stays one line of output.
std::string error_line(std::string message) {
    for (char& c : message) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return "error: " + message + "\n";
}

std::string steps_result(std::string_view line) {
    const cas::StepOutcome outcome = cas::step_by_step(line);
    switch (outcome.kind) {
        case cas::StepOutcome::Kind::NoEquation:
            return error_line("No equation entered.");
        case cas::StepOutcome::Kind::Failed:
            return error_line(outcome.message);
        case cas::StepOutcome::Kind::Explained:
            break;
    }
    return outcome.text() + "\n\n";
}

std::string printed_result(Mode mode, std::string_view line) {
    const GiNaC::ex e = cas::parse(line);
    switch (mode) {
        case Mode::eval:
            return cas::print_result(cas::evaluate(e));
        case Mode::simplify:
            return cas::print_result(cas::simplify(e));
        case Mode::factor:
            return cas::shown_text(cas::print(cas::factor_form(e)));
        case Mode::solve:
            return cas::print_list(cas::solve(e, cas::x_symbol()));
        case Mode::latex:
            return cas::latex(e);
        case Mode::steps:
            break;
    }
    return {};
}

// One input line's output, ending in a line feed. Nothing escapes from here.
std::string result_for(Mode mode, std::string_view line) {
    try {
        if (mode == Mode::steps)
            return steps_result(line);
        return printed_result(mode, line) + "\n";
    } catch (const std::exception& e) {
        return error_line(e.what());
    } catch (...) {
        return error_line("The computation failed for an unknown reason.");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode{};
    if (argc != 2 || !mode_named(argv[1], mode)) {
        std::cerr << kUsage;
        return 2;
    }
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::cout << result_for(mode, line) << std::flush;
    }
    return 0;
}

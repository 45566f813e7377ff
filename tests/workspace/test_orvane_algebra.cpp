// Runs the built orvane-algebra program on piped input and checks its output and exit status.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cas/error.h"
#include "cas/parser.h"
#include "cas/step_by_step.h"
#include "probe_run.h"

namespace {

using probe::ProbeRun;
using probe::run_probe;

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string parse_message(const std::string& text) {
    try {
        cas::parse(text);
    } catch (const cas::CasError& e) {
        return e.what();
    }
    return {};
}

struct ModeCase {
    const char* mode;
    const char* input;
    const char* output;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.mode << " " << c.input;
}

class ProbeModes : public testing::TestWithParam<ModeCase> {};

TEST_P(ProbeModes, PrintsOneResultPerLine) {
    const ProbeRun run = run_probe({GetParam().mode}, GetParam().input);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().output);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ProbeModes,
    testing::Values(
        ModeCase{"eval", "2**3+1\n1/4\n", "9.0\n0.25\n"},
        ModeCase{"simplify", "(x+1)**2 - (x-1)**2\nsqrt(8)\n", "4*x\n2*sqrt(2)\n"},
        ModeCase{"factor", "2*x**2 - 8\nx**2 - 2*x + 1\n", "2*(x - 2)*(x + 2)\n(x - 1)**2\n"},
        // The factor mode prints the textbook form: the number out of a lone sum.
        ModeCase{"factor", "2*x + 4\nx/2 + 1/3\n(x**2 - 1)/(x - 1)\n",
                 "2*(x + 2)\n(3*x + 2)/6\nx + 1\n"},
        ModeCase{"solve", "x**2 - 5*x + 6\nx**2 + 1\n5\n", "[2, 3]\n[-I, I]\n[]\n"},
        ModeCase{"latex", "sin(x)*cos(y)\n", "\\sin{\\left(x \\right)} \\cos{\\left(y \\right)}\n"},
        // Without a final line feed the last line still counts; a carriage return
        // before the line feed is dropped.
        ModeCase{"solve", "2*x - 4\r\nx - 1", "[2]\n[1]\n"}));

TEST(Probe, ErrorLinesCarryTheMessage) {
    const std::string message = parse_message("x**2 = 4");
    ASSERT_FALSE(message.empty());
    const ProbeRun run = run_probe({"solve"}, "x**2 = 4\nx - 3\n");
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.out, "error: " + message + "\n[3]\n");
}

// The steps mode prints what the log would show: the explanation's lines, then one empty line;
// a failure is one error line.
TEST(Probe, StepsModePrintsTheExplanations) {
    const std::vector<std::string> inputs{"x**2 - 5*x + 6", "5", "x**2 + a*x + 1", "  ", "sin(x)"};
    std::string input;
    std::string expected;
    for (const std::string& line : inputs) {
        input += line + "\n";
        const cas::StepOutcome outcome = cas::step_by_step(line);
        ASSERT_NE(outcome.kind == cas::StepOutcome::Kind::Explained, outcome.lines.empty());
        switch (outcome.kind) {
            case cas::StepOutcome::Kind::Explained:
                expected += outcome.text() + "\n\n";
                break;
            case cas::StepOutcome::Kind::Failed:
                expected += "error: " + outcome.message + "\n";
                break;
            case cas::StepOutcome::Kind::NoEquation:
                expected += "error: No equation entered.\n";
                break;
        }
    }
    const ProbeRun run = run_probe({"steps"}, input);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, expected);
    EXPECT_NE(run.out.find("Step 1: Write the equation as f(x) = 0:\n    5 = 0\n"),
              std::string::npos);
}

TEST(Probe, BadArgumentsGiveTheUsageAndStatus2) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"differentiate"}, {"solve", "extra"}, {"STEPS"}, {""}}) {
        const ProbeRun run = run_probe(args, "x\n");
        EXPECT_EQ(run.exit_status, 2) << args.size();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage: orvane-algebra MODE"), std::string::npos);
    }
}

// Hostile input never crashes the probe: each line gives one value or one error line.
TEST(Probe, NeverCrashesAndKeepsOneLinePerInput) {
    const std::vector<std::string> inputs{
        "",
        "((((",
        std::string(20000, '(') + "x" + std::string(20000, ')'),
        std::string(5000, '-') + "x",
        "1/0",
        "0**0",
        "x**99999999999999999999",
        "10**10**10**10",
        "sin(",
        "x = 1",
        "2x",
        std::string("\x00\xff\xfe", 3),
        "log(0)",
        "tan(pi/2)",
        "sqrt(-1)",
        "1e99999",
        "x**1000000 - 1",
        "@#$%",
    };
    std::string input;
    for (const std::string& line : inputs)
        input += line + "\n";
    for (const char* mode : {"eval", "simplify", "factor", "solve", "latex"}) {
        const ProbeRun run = run_probe({mode}, input);
        ASSERT_EQ(run.exit_status, 0) << mode << ": " << run.err;
        const std::vector<std::string> lines = split_lines(run.out);
        EXPECT_EQ(lines.size(), inputs.size()) << mode;
    }
    const ProbeRun steps = run_probe({"steps"}, input);
    EXPECT_EQ(steps.exit_status, 0) << steps.err;
}

}  // namespace

// GiNaC orders terms by hash values that follow the addresses the program is loaded at, which
// change from run to run; the printed answers must not. Each table runs in several processes.
TEST(Probe, SameInputSameOutputInEveryRun) {
    struct Table {
        const char* mode;
        const char* input;
    };
    const Table tables[] = {
        {"factor",
         "x**4 - 2*x**3 + 3*x**2 - 2*x + 1\n(x**2 - x + 1)*(x - 3)\n(x - y)**2\n"
         "(y - x)**2*(a - b)\n6*x**2 - 5*x*y + y**2\n(x**2 + 2*x + 1)*(x**2 + 1)\n"
         "x**4 - 1\n-2*x - 2\nexp(2*x) - 3*exp(x) + 2\n(y - x)**3/(x**2 - y**2)\n"},
        {"simplify", "(x - y)**2\n(y - x)**4\nx**4 - 2*x**3 + 3*x**2 - 2*x + 1\nI**2*x\n"},
        {"latex", "(y - x)**2\n(1 - x)**2*(2 - x)**4\n"},
    };
    constexpr int RUNS = 6;
    for (const Table& t : tables) {
        const ProbeRun first = run_probe({t.mode}, t.input);
        ASSERT_EQ(first.exit_status, 0) << t.mode << ": " << first.err;
        for (int run = 1; run < RUNS; ++run) {
            EXPECT_EQ(run_probe({t.mode}, t.input).out, first.out) << t.mode << " run " << run;
        }
    }
}

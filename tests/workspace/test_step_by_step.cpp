#include "cas/step_by_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cas/error.h"
#include "cas/parser.h"

namespace {

using cas::step_by_step;
using cas::StepOutcome;
using Lines = std::vector<std::string>;

// One input with its whole expected explanation. A new way of solving, or a changed wording, needs
// its row here adapted, since nothing is matched loosely.
struct ExplainedCase {
    // Becomes part of the gtest test name, so it has to be unique in the table and may hold only
    // letters, digits and underscores.
    const char* name;
    const char* input;
    // Every line in order, compared exactly. Headings start with "Step n:", details are indented
    // by four spaces, and an empty string stands for a blank line. The test of step numbers relies
    // on the same layout to tell headings from details.
    Lines lines;
};

// gtest finds this overload through the argument's namespace and uses it when it prints a
// parameter. Without it a failure would show the raw bytes of the struct instead of the case's
// name.
void PrintTo(const ExplainedCase& c, std::ostream* os) {
    *os << c.name;
}

class StepByStepLines : public testing::TestWithParam<ExplainedCase> {};

// The kind is asserted first and prints the message, so that an input which fails shows its reason
// instead of a long difference against an empty list. An explained outcome must leave the message
// empty.
TEST_P(StepByStepLines, GivesTheExplanationLineForLine) {
    const StepOutcome outcome = step_by_step(GetParam().input);
    ASSERT_EQ(outcome.kind, StepOutcome::Kind::Explained) << outcome.message;
    EXPECT_EQ(outcome.lines, GetParam().lines);
    EXPECT_TRUE(outcome.message.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Branches, StepByStepLines,
    testing::Values(
        // The worked example: factoring into two linear factors.
        ExplainedCase{"quadratic_by_factoring",
                      "x**2 - 5*x + 6",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**2 - 5*x + 6 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**2 - 5*x + 6 = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 1,  b = -5,  c = 6",
                          "Step 4: Factor:",
                          "    (x - 2)*(x - 3) = 0",
                          "Step 5: Zero product property (each factor = 0):",
                          "    x - 2 = 0  ⇒  x = 2",
                          "    x - 3 = 0  ⇒  x = 3",
                          "",
                          "    ⇒ Solutions: x = [2, 3]",
                      }},
        // A numeric factor is no linear factor and gets no line of its own.
        ExplainedCase{"quadratic_factor_with_content",
                      "2*x**2 - 8",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    2*x**2 - 8 = 0",
                          "Step 2: Expand and collect terms:",
                          "    2*x**2 - 8 = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 2,  b = 0,  c = -8",
                          "Step 4: Factor:",
                          "    2*(x - 2)*(x + 2) = 0",
                          "Step 5: Zero product property (each factor = 0):",
                          "    x - 2 = 0  ⇒  x = 2",
                          "    x + 2 = 0  ⇒  x = -2",
                          "",
                          "    ⇒ Solutions: x = [-2, 2]",
                      }},
        ExplainedCase{"linear",
                      "2*x + 4",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    2*x + 4 = 0",
                          "Step 2: Expand and collect terms:",
                          "    2*x + 4 = 0",
                          "Step 3: Linear equation. Isolate x:",
                          "    2·x + 4 = 0",
                          "Step 4: Subtract 4 from both sides:",
                          "    2·x = -4",
                          "Step 5: Divide both sides by 2:",
                          "    x = -4/2 = -2",
                          "",
                          "    ⇒ Solution: x = -2",
                      }},
        // A negative constant keeps the "+ -4" that the format gives.
        ExplainedCase{"linear_negative_constant",
                      "2*x - 4",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    2*x - 4 = 0",
                          "Step 2: Expand and collect terms:",
                          "    2*x - 4 = 0",
                          "Step 3: Linear equation. Isolate x:",
                          "    2·x + -4 = 0",
                          "Step 4: Subtract -4 from both sides:",
                          "    2·x = 4",
                          "Step 5: Divide both sides by 2:",
                          "    x = 4/2 = 2",
                          "",
                          "    ⇒ Solution: x = 2",
                      }},
        ExplainedCase{"linear_symbolic_coefficient",
                      "a*x - 1",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    a*x - 1 = 0",
                          "Step 2: Expand and collect terms:",
                          "    a*x - 1 = 0",
                          "Step 3: Linear equation. Isolate x:",
                          "    a·x + -1 = 0",
                          "Step 4: Subtract -1 from both sides:",
                          "    a·x = 1",
                          "Step 5: Divide both sides by a:",
                          "    x = 1/a = 1/a",
                          "",
                          "    ⇒ Solution: x = 1/a",
                      }},
        ExplainedCase{"constant_without_solution",
                      "5",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    5 = 0",
                          "Step 2: Expand and collect terms:",
                          "    5 = 0",
                          "Step 3: Constant equation.",
                          "    No solution.",
                      }},
        ExplainedCase{"constant_zero",
                      "0",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    0 = 0",
                          "Step 2: Expand and collect terms:",
                          "    0 = 0",
                          "Step 3: Constant equation.",
                          "    Every x satisfies the equation (identity).",
                      }},
        ExplainedCase{"formula_negative_discriminant",
                      "x**2 + 1",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**2 + 1 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**2 + 1 = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 1,  b = 0,  c = 1",
                          "Step 4: Use the quadratic formula: x = (-b ± √(b² - 4ac)) / (2a)",
                          "    Discriminant: Δ = b² - 4ac = 0² - 4·1·1 = -4",
                          "Step 5: Δ < 0 → two complex solutions:",
                          "    x = 0 + 1·i",
                          "    x = 0 - 1·i",
                          "",
                          "    ⇒ Solutions: x = [-I, I]",
                      }},
        ExplainedCase{"formula_positive_discriminant",
                      "x**2 - 2",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**2 - 2 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**2 - 2 = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 1,  b = 0,  c = -2",
                          "Step 4: Use the quadratic formula: x = (-b ± √(b² - 4ac)) / (2a)",
                          "    Discriminant: Δ = b² - 4ac = 0² - 4·1·(-2) = 8",
                          "Step 5:",
                          "    x = (-(0) + √8) / (2·1) = sqrt(2)",
                          "    x = (-(0) - √8) / (2·1) = -sqrt(2)",
                          "",
                          "    ⇒ Solutions: x = [-sqrt(2), sqrt(2)]",
                      }},
        // (x - 1)**2 is a power, not a product, so the formula is used.
        ExplainedCase{"formula_zero_discriminant",
                      "x**2 - 2*x + 1",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**2 - 2*x + 1 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**2 - 2*x + 1 = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 1,  b = -2,  c = 1",
                          "Step 4: Use the quadratic formula: x = (-b ± √(b² - 4ac)) / (2a)",
                          "    Discriminant: Δ = b² - 4ac = (-2)² - 4·1·1 = 0",
                          "Step 5:",
                          "    x = (-(-2) + √0) / (2·1) = 1",
                          "    x = (-(-2) - √0) / (2·1) = 1",
                          "",
                          "    ⇒ Solutions: x = [1]",
                      }},
        ExplainedCase{"cubic_by_factoring",
                      "x**3 - 6*x**2 + 11*x - 6",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**3 - 6*x**2 + 11*x - 6 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**3 - 6*x**2 + 11*x - 6 = 0",
                          "Step 3: Factor:",
                          "    (x - 1)*(x - 2)*(x - 3) = 0",
                          "Step 4: Set each factor to zero and solve:",
                          "    x - 1 = 0  ⇒  x = 1",
                          "    x - 2 = 0  ⇒  x = 2",
                          "    x - 3 = 0  ⇒  x = 3",
                          "",
                          "    ⇒ Solutions: x = [1, 2, 3]",
                      }},
        // A product inside the factored form, but no linear factor: the formula is used.
        ExplainedCase{"formula_square_with_content",
                      "2*x**2 - 4*x + 2",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    2*x**2 - 4*x + 2 = 0",
                          "Step 2: Expand and collect terms:",
                          "    2*x**2 - 4*x + 2 = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 2,  b = -4,  c = 2",
                          "Step 4: Use the quadratic formula: x = (-b ± √(b² - 4ac)) / (2a)",
                          "    Discriminant: Δ = b² - 4ac = (-4)² - 4·2·2 = 0",
                          "Step 5:",
                          "    x = (-(-4) + √0) / (2·2) = 1",
                          "    x = (-(-4) - √0) / (2·2) = 1",
                          "",
                          "    ⇒ Solutions: x = [1]",
                      }},
        ExplainedCase{"formula_complex_with_radicals",
                      "x**2 + x + 1",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**2 + x + 1 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**2 + x + 1 = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 1,  b = 1,  c = 1",
                          "Step 4: Use the quadratic formula: x = (-b ± √(b² - 4ac)) / (2a)",
                          "    Discriminant: Δ = b² - 4ac = 1² - 4·1·1 = -3",
                          "Step 5: Δ < 0 → two complex solutions:",
                          "    x = -1/2 + sqrt(3)/2·i",
                          "    x = -1/2 - sqrt(3)/2·i",
                          "",
                          "    ⇒ Solutions: x = [-1/2 - sqrt(3)*I/2, -1/2 + sqrt(3)*I/2]",
                      }},
        ExplainedCase{"quadratic_symbolic_factoring",
                      "x**2 + a*x",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**2 + a*x = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**2 + a*x = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 1,  b = a,  c = 0",
                          "Step 4: Factor:",
                          "    x*(x + a) = 0",
                          "Step 5: Zero product property (each factor = 0):",
                          "    x = 0  ⇒  x = 0",
                          "    x + a = 0  ⇒  x = -a",
                          "",
                          "    ⇒ Solutions: x = [0, -a]",
                      }},
        // A factor of higher degree gives one line for each of its roots.
        ExplainedCase{"quartic_with_quadratic_factor",
                      "x**4 - 1",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**4 - 1 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**4 - 1 = 0",
                          "Step 3: Factor:",
                          "    (x - 1)*(x + 1)*(x**2 + 1) = 0",
                          "Step 4: Set each factor to zero and solve:",
                          "    x - 1 = 0  ⇒  x = 1",
                          "    x + 1 = 0  ⇒  x = -1",
                          "    x**2 + 1 = 0  ⇒  x = -I",
                          "    x**2 + 1 = 0  ⇒  x = I",
                          "",
                          "    ⇒ Solutions: x = [-1, 1, -I, I]",
                      }},
        // The factored form is a power, not a product: no Factor step.
        ExplainedCase{"cube_of_a_linear_factor",
                      "x**3 - 3*x**2 + 3*x - 1",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**3 - 3*x**2 + 3*x - 1 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**3 - 3*x**2 + 3*x - 1 = 0",
                          "",
                          "    ⇒ Solutions: x = [1]",
                      }},
        // A cubic without rational roots stays whole: no Factor step.
        ExplainedCase{"cubic_irreducible",
                      "x**3 - 2",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**3 - 2 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**3 - 2 = 0",
                          "",
                          "    ⇒ Solutions: x = [1.25992104989487, -0.629960524947437 - "
                          "1.09112363597172*I, -0.629960524947437 + 1.09112363597172*I]",
                      }},
        ExplainedCase{"not_a_polynomial",
                      "sin(x)",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    sin(x) = 0",
                          "Step 2: Solve:",
                          "    Solutions: x = [0, pi]",
                      }},
        // A power with a fractional exponent cannot be collected: no polynomial, so solve.
        ExplainedCase{"fractional_power",
                      "sqrt(x) - 2",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    sqrt(x) - 2 = 0",
                          "Step 2: Solve:",
                          "    Solutions: x = [4]",
                      }},
        // Negative coefficients are parenthesised in the discriminant: (-1)² and 4·1·(-1).
        ExplainedCase{"negative_coefficients_in_discriminant",
                      "x**2 - x - 1",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    x**2 - x - 1 = 0",
                          "Step 2: Expand and collect terms:",
                          "    x**2 - x - 1 = 0",
                          "Step 3: Quadratic: a·x² + b·x + c = 0  with  a = 1,  b = -1,  c = -1",
                          "Step 4: Use the quadratic formula: x = (-b ± √(b² - 4ac)) / (2a)",
                          "    Discriminant: Δ = b² - 4ac = (-1)² - 4·1·(-1) = 5",
                          "Step 5:",
                          "    x = (-(-1) + √5) / (2·1) = sqrt(5)/2 + 1/2",
                          "    x = (-(-1) - √5) / (2·1) = -sqrt(5)/2 + 1/2",
                          "",
                          "    ⇒ Solutions: x = [-sqrt(5)/2 + 1/2, sqrt(5)/2 + 1/2]",
                      }},
        // The Simplify step appears only when simplifying changes the expression.
        ExplainedCase{"simplify_step",
                      "(x + 1)**2 - (x - 1)**2",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    (x + 1)**2 - (x - 1)**2 = 0",
                          "Step 2: Simplify:",
                          "    4*x = 0",
                          "Step 3: Expand and collect terms:",
                          "    4*x = 0",
                          "Step 4: Linear equation. Isolate x:",
                          "    4·x + 0 = 0",
                          "Step 5: Subtract 0 from both sides:",
                          "    4·x = 0",
                          "Step 6: Divide both sides by 4:",
                          "    x = 0/4 = 0",
                          "",
                          "    ⇒ Solution: x = 0",
                      }},
        // x**5 + y**5 is (x + y) times a quartic without a formula: solved whole as a
        // binomial, its factors are not shown.
        ExplainedCase{
            "binomial_whose_factor_has_no_formula",
            "x**5 + y**5",
            {
                "Step 1: Write the equation as f(x) = 0:",
                "    x**5 + y**5 = 0",
                "Step 2: Expand and collect terms:",
                "    x**5 + y**5 = 0",
                "",
                "    ⇒ Solutions: x = [-y, -y*(sqrt(5) - 1 + I*sqrt(2*sqrt(5) + 10))/4, "
                "-y*(sqrt(5) - 1 - I*sqrt(2*sqrt(5) + 10))/4, y*(sqrt(5) + 1 - "
                "I*sqrt(-2*sqrt(5) + 10))/4, y*(sqrt(5) + 1 + I*sqrt(-2*sqrt(5) + 10))/4]",
            }},
        // ... and not where GiNaC holds the same text in another form, which it does in some
        // runs for the abs of a sum with its denominators in.
        ExplainedCase{"no_simplify_step_for_the_same_text",
                      "(x/abs(s*(M/2 + I*x) + I*x)**4)*R",
                      {
                          "Step 1: Write the equation as f(x) = 0:",
                          "    16*R*x/abs(2*I*x + s*(2*I*x + M))**4 = 0",
                          "Step 2: Solve:",
                          "    Solutions: x = [0]",
                      }}),
    [](const testing::TestParamInfo<ExplainedCase>& info) { return std::string(info.param.name); });

// x - x is 0 by the time the polynomial is formed: the identity wording, whatever step 1 shows.
TEST(StepByStep, CancellingTermsGiveTheIdentity) {
    // The constant 0 means that every x is a solution, unlike the constant 5, which has none. Only
    // the last two lines are checked, as the earlier ones may show the expression before or after
    // the terms cancel.
    const StepOutcome outcome = step_by_step("x - x");
    ASSERT_EQ(outcome.kind, StepOutcome::Kind::Explained) << outcome.message;
    // Makes sure there are two lines to look at before the index size() - 2 is formed; with fewer,
    // the unsigned subtraction would wrap around.
    ASSERT_GE(outcome.lines.size(), 2u);
    // With start position 0, rfind can only match at the very beginning, so a result of 0 means
    // that the line starts with "Step ". The number itself is left open, because it depends on
    // whether a step for simplifying came before.
    EXPECT_EQ(outcome.lines[outcome.lines.size() - 2].rfind("Step ", 0), 0u);
    EXPECT_TRUE(outcome.lines[outcome.lines.size() - 2].ends_with(": Constant equation."));
    EXPECT_EQ(outcome.lines.back(), "    Every x satisfies the equation (identity).");
}

// Step 1 repeats the expression, so equal lines also show that the blanks, the tab and the line
// feed do not leak into the explanation.
TEST(StepByStep, SurroundingWhiteSpaceIsIgnored) {
    const StepOutcome padded = step_by_step(" \t x**2 - 5*x + 6 \n");
    const StepOutcome plain = step_by_step("x**2 - 5*x + 6");
    ASSERT_EQ(padded.kind, StepOutcome::Kind::Explained) << padded.message;
    // Comparing with the plain input's result keeps this test free of the wording, which the table
    // pins for the same expression.
    EXPECT_EQ(padded.lines, plain.lines);
}

// Blank input has a kind of its own, so a caller can stay silent instead of reporting an error.
// That is why the message must be empty here, while a failure must have one.
TEST(StepByStep, BlankInputIsNoEquation) {
    for (const char* input : {"", " ", "\t\n  \r"}) {
        const StepOutcome outcome = step_by_step(input);
        EXPECT_EQ(outcome.kind, StepOutcome::Kind::NoEquation) << '"' << input << '"';
        EXPECT_TRUE(outcome.lines.empty());
        EXPECT_TRUE(outcome.message.empty());
    }
}

// An input that cannot be explained. There is no expected message, since the shared test only
// requires that one is present; the exact texts are compared in tests of their own.
struct FailingCase {
    const char* name;
    const char* input;
};

// Prints the case by name, as for the explained cases.
void PrintTo(const FailingCase& c, std::ostream* os) {
    *os << c.name;
}

class StepByStepFailure : public testing::TestWithParam<FailingCase> {};

// A failure drops the partial explanation and carries the algebra layer's own sentence.
TEST_P(StepByStepFailure, DropsTheLinesAndKeepsTheMessage) {
    // The checks are EXPECTs, so one run reports everything that is wrong with the outcome, not
    // just the first part.
    const StepOutcome outcome = step_by_step(GetParam().input);
    EXPECT_EQ(outcome.kind, StepOutcome::Kind::Failed);
    EXPECT_TRUE(outcome.lines.empty());
    EXPECT_FALSE(outcome.message.empty());
    // The joined text has to be empty as well, so that a caller who shows text() without looking
    // at the kind cannot present half an explanation.
    EXPECT_EQ(outcome.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Failures, StepByStepFailure,
                         testing::Values(FailingCase{"symbolic_discriminant", "x**2 + a*x + 1"},
                                         FailingCase{"complex_discriminant", "x**2 + I*x + I"},
                                         FailingCase{"an_equation", "x**2 = 4"},
                                         FailingCase{"syntax_error", "2*x +"},
                                         FailingCase{"unbalanced", "(x + 1"}),
                         [](const testing::TestParamInfo<FailingCase>& info) {
                             // gtest needs a std::string from the name generator, and the names
                             // must differ from each other or the suite cannot be registered.
                             return std::string(info.param.name);
                         });

// Takes the expected message from the parser itself instead of spelling it out. The test then
// holds when the wording changes, and fails only if step_by_step alters or replaces the message on
// its way out.
TEST(StepByStep, ParseFailureCarriesTheParserMessage) {
    std::string parser_message;
    // Only CasError is caught. An exception of another type would leave the test body, and gtest
    // would report it as a failure.
    try {
        cas::parse("x**2 = 4");
    } catch (const cas::CasError& e) {
        parser_message = e.what();
    }
    // Had the parser accepted the text, the string would still be empty, and the comparison below
    // would no longer say anything about a parser message.
    ASSERT_FALSE(parser_message.empty()) << "the parser accepted an equation";
    EXPECT_EQ(step_by_step("x**2 = 4").message, parser_message);
}

// Every heading carries the next step number, whatever the branch.
TEST(StepByStep, HeadingsAreNumberedConsecutively) {
    // The inputs take different ways through the explanation, with and without a step for
    // simplifying, because each way adds its own headings after a varying number of earlier ones.
    // The last one has a negative leading coefficient.
    for (const char* input : {"x**2 - 5*x + 6", "2*x + 4", "5", "x**2 + 1", "x**2 - 2",
                              "x**2 - 2*x + 1", "x**3 - 6*x**2 + 11*x - 6", "sin(x)", "a*x - 1",
                              "(x + 1)**2 - (x - 1)**2", "x**4 - 1", "-x**2 + 5*x - 6"}) {
        const StepOutcome outcome = step_by_step(input);
        ASSERT_EQ(outcome.kind, StepOutcome::Kind::Explained) << input << ": " << outcome.message;
        // The number the next heading must carry. It starts anew for each input.
        int expected = 1;
        for (const std::string& line : outcome.lines) {
            // Details are indented by four spaces and blank lines are empty, so whatever remains
            // must be a heading. An unindented line that is not a heading therefore fails the
            // check below.
            if (line.empty() || line.starts_with("    "))
                continue;
            // The colon belongs to the prefix: without it "Step 1" would also match a heading
            // numbered 10 or higher.
            const std::string prefix = "Step " + std::to_string(expected) + ":";
            EXPECT_TRUE(line.starts_with(prefix)) << input << ": " << line;
            ++expected;
        }
        // By now the counter is one more than the number of headings, so at least two were seen.
        // This keeps the loop from passing when it finds none. The shortest case, sin(x), has
        // steps 1 and 2 and ends exactly at 3.
        EXPECT_GE(expected, 3) << input;
    }
}

// Typed decimals come back as decimals in every line that states a root.
TEST(StepByStep, DecimalInputStatesDecimalRoots) {
    // Holds only the lines that state a root, not the whole explanation. They must appear in the
    // given order, but other lines may stand between them.
    struct Row {
        const char* input;
        Lines stated;  // lines that must appear, in this order
    };
    // For x**2 + 0.5*x the discriminant is 0.25 with root 0.5, so the solutions are (-0.5 + 0.5)/2
    // = 0.0 and (-0.5 - 0.5)/2 = -0.5; even the zero keeps its decimal point. In x**2 - 0.25 the
    // missing x term stays a plain 0, while the discriminant 4*0.25 prints as 1.0. In the last row
    // the discriminant is 1e-120 - 4e-200, whose root is about 1e-60 - 2e-140. Adding -1e-60 and
    // halving leaves -1e-140, a result that rests wholly on the tiny second term.
    const Row rows[] = {
        {"x**2 + 0.5*x",
         {"    x = (-(0.5) + \u221A0.25) / (2\u00B71) = 0.0",
          "    x = (-(0.5) - \u221A0.25) / (2\u00B71) = -0.5",
          "    \u21D2 Solutions: x = [-0.5, 0.0]"}},
        {"x**2 - 0.25",
         {"    x = (-(0) + \u221A1.0) / (2\u00B71) = 0.5",
          "    x = (-(0) - \u221A1.0) / (2\u00B71) = -0.5",
          "    \u21D2 Solutions: x = [-0.5, 0.5]"}},
        {"x**2 + 0.25",
         {"    x = 0.0 + 0.5\u00B7i", "    x = 0.0 - 0.5\u00B7i",
          "    \u21D2 Solutions: x = [-0.5*I, 0.5*I]"}},
        {"x - 3.14159", {"    \u21D2 Solution: x = 3.14159"}},
        {"x**3 - 0.25*x", {"    \u21D2 Solutions: x = [-0.5, 0.0, 0.5]"}},
        // Worked in floats, b**2 - 4*a*c lost the 4e-200 and the first root came out 0.
        {"x**2 + 1e-60*x + 1e-200",
         {"    x = (-(1.0e-60) + \u221A1.0e-120) / (2\u00B71) = -1.0e-140",
          "    \u21D2 Solutions: x = [-1.0e-60, -1.0e-140]"}},
    };
    for (const auto& row : rows) {
        const StepOutcome outcome = step_by_step(row.input);
        ASSERT_EQ(outcome.kind, StepOutcome::Kind::Explained) << row.input;
        // Marks where the search goes on. It moves forward with each line found and is never reset
        // within a row, which is what checks the order: a line that occurs only before the
        // previous match counts as missing.
        auto from = outcome.lines.begin();
        for (const std::string& line : row.stated) {
            from = std::find(from, outcome.lines.end(), line);
            // The whole explanation is printed with the missing line, since the row alone does not
            // show what was written in its place.
            EXPECT_NE(from, outcome.lines.end()) << row.input << ": no line " << line << "\n"
                                                 << outcome.text();
            // Once a line is missing the search stands at the end, so each later line of the row
            // would be reported missing too, whether it is there or not. The other rows are still
            // checked.
            if (from == outcome.lines.end())
                break;
        }
    }
}

// The formula works decimals as fractions, yet a message names them as typed.
TEST(StepByStep, DecimalInputKeepsDecimalsInTheMessage) {
    // The discriminant is y**2 - 4*0.5*(-1.7) = y**2 + 3.4. Worked as a fraction its constant is
    // 17/5, and the message has to turn that back into 3.4. The input fails because the choice
    // between real and complex roots needs the sign, and y has no value.
    const StepOutcome outcome = step_by_step("0.5*x**2 + y*x - 1.7");
    EXPECT_EQ(outcome.kind, StepOutcome::Kind::Failed);
    EXPECT_EQ(outcome.message,
              "cannot decide whether y**2 + 3.4 is non-negative: it contains the symbol y");
}

// Fills the outcome by hand, so that only the joining is tested and no algebra is involved.
TEST(StepByStep, TextJoinsTheLinesWithLineFeeds) {
    StepOutcome outcome;
    outcome.lines = {"Step 1: a", "    b", "", "    c"};
    // Line feeds stand between lines and not after the last one. The empty entry shows up as two
    // line feeds in a row, which is the blank line before a result.
    EXPECT_EQ(outcome.text(), "Step 1: a\n    b\n\n    c");
    // With no lines there is nothing to join, and the text is empty instead of a single line feed.
    // Outcomes that failed or had no equation hold such an empty list.
    outcome.lines = {};
    EXPECT_EQ(outcome.text(), "");
}

}  // namespace

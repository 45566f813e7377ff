/*
 * Checks how text with formulas between dollar signs is split, typeset, measured and drawn.
 * MathText::layout() turns a text into a box of runs (pieces of text with an origin, an advance
 * and their ink), rules (bars) and shapes (outlines); many tests find a run by its text and
 * compare positions. The origin is on the baseline and y grows downwards, so raised parts have
 * negative y. A text whose formula the parser rejects comes back as plain runs. Later tests draw
 * through Renderer or whole figures and look at pixels, saved files and the count of layouts made.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryDir>
#include <algorithm>

#include "figure/figure.h"
#include "figure/mathtext/math_text.h"
#include "figure/mathtext/parser.h"
#include "figure/renderer.h"
#include "image_probe.h"

namespace {

using figure::HAlign;
using figure::Renderer;
using figure::VAlign;
using figure::mathtext::Box;
using figure::mathtext::MathText;
using MathRun = figure::mathtext::Run;
using figure::mathtext::TextLayout;

QFont text_font(double points = 24) {
    return Renderer::font("DejaVu Sans", points);
}

std::shared_ptr<const TextLayout> lay_out(const QString& text, double points = 24) {
    return MathText::layout(text, text_font(points));
}

// The `nth` run that shows `text`.
const MathRun& run_of(const TextLayout& layout, const QString& text, int nth = 0) {
    // `nth` goes down by one per match, since the left side of && is tested first. With nth = 1
    // the first match finds 1 and leaves 0, and the second is returned.
    for (const MathRun& r : layout.box.runs)
        if (r.text == text && nth-- == 0)
            return r;
    // The failure is recorded and the test goes on, so an empty run with static lifetime is
    // returned to keep the reference valid.
    ADD_FAILURE() << "no run " << qPrintable(text);
    static const MathRun none;
    return none;
}

// The ink is stored relative to the run's own origin; shifting it gives box coordinates, which can
// be compared with other runs and rules.
QRectF ink_of(const MathRun& r) {
    return r.ink.translated(r.origin);
}

// QFont keeps pixel sizes as whole numbers, so the ratio of two sizes carries rounding; the ratio
// checks below allow 0.04 for it.
double pixel_size(const MathRun& r) {
    return r.font.pixelSize();
}

// Both the loaded face and the QFont must be slanted; if they disagree, the run counts as upright.
bool is_oblique(const MathRun& r) {
    return r.raw.styleName().contains("Oblique") && r.font.style() != QFont::StyleNormal;
}

// The plain text a layout shows, when it has no math at all.
QString plain_text(const TextLayout& layout) {
    QString out;
    for (const MathRun& r : layout.box.runs) {
        // One math run is enough to give this marker, which equals none of the expected texts, so
        // a formula read by mistake fails the comparison.
        if (r.math)
            return "<math>";
        out += r.text;
    }
    return out;
}

// `text` drawn alone in white on black.
QImage drawn_alone(const QString& text, const QFont& font, QSize size, QPointF anchor, HAlign h,
                   VAlign v, double rotation_deg = 0) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it needs filling before pixels are counted.
    image.fill(Qt::black);
    QPainter painter(&image);
    Renderer renderer(painter);
    renderer.draw_text(text, font, Qt::white, anchor, h, v, rotation_deg);
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

// Used to tell a typeset formula from the plain fallback: a rejected formula leaves a run that is
// not math.
bool has_plain_run(const TextLayout& layout) {
    return std::any_of(layout.box.runs.begin(), layout.box.runs.end(),
                       [](const MathRun& r) { return !r.math; });
}

// ---------------------------------------------------------------------------------------------
// Formulas that cannot be read are drawn as written.

// A named formula, the text between the dollars.
struct FormulaCase {
    const char* name;
    const char* formula;
};

class Malformed : public testing::TestWithParam<FormulaCase> {};

TEST_P(Malformed, FallsBackOnTheSourceTextAndDrawsWithoutFault) {
    const QString formula = QString::fromUtf8(GetParam().formula);
    QString error;
    // The parser takes the formula without its dollars and must report failure twice over: no
    // result, and a message.
    EXPECT_FALSE(figure::mathtext::Parser::parse(formula, &error).has_value());
    EXPECT_FALSE(error.isEmpty());

    // The text in front and both dollars must survive too. Its size is then that of an ordinary
    // line of the whole string, as the font's own metrics give it.
    const QString text = "f: $" + formula + "$";
    const auto layout = lay_out(text);
    EXPECT_EQ(plain_text(*layout), text);
    const QFont font = text_font();
    const QFontMetricsF metrics(font);
    const QSizeF size = Renderer::text_size(text, font);
    EXPECT_NEAR(size.width(), metrics.horizontalAdvance(text), 0.01);
    EXPECT_NEAR(size.height(), metrics.ascent() + metrics.descent(), 0.01);

    // Measuring alone would not show that the fallback is painted, so some white pixels are
    // counted as well.
    const QImage image = drawn_alone(text, font, {900, 80}, {5, 40}, HAlign::left, VAlign::center);
    EXPECT_GT(probe::count_colour(image, image.rect(), Qt::white, 80), 20);
}

// Depth 3 gives {{{x}}}: balanced and otherwise valid, so the depth is what makes it fail.
std::string deep_groups(int depth) {
    return std::string(depth, '{') + "x" + std::string(depth, '}');
}

// FormulaCase holds bare pointers, so these strings need static lifetime; c_str() of a temporary
// would dangle.
const std::string DEEP_GROUPS = deep_groups(400);
// Here the radicand of one root is the next root, without any braces, so the nesting limit has to
// count roots as well as groups.
const std::string DEEP_ROOTS = [] {
    std::string s;
    for (int i = 0; i < 400; ++i)
        s += "\\sqrt";
    return s + "x";
}();

// GoogleTest builds test names from `name`, so it may hold only letters, digits and underscores
// and must be unique within the list.
INSTANTIATE_TEST_SUITE_P(
    Formulas, Malformed,
    testing::Values(FormulaCase{"unclosed_group", R"(\frac{x)"},
                    FormulaCase{"stray_closing_brace", R"(x})"},
                    FormulaCase{"missing_superscript", R"(x^)"},
                    FormulaCase{"script_of_script_sign", R"(x^^2)"},
                    FormulaCase{"double_superscript", R"(x^2^3)"},
                    FormulaCase{"double_subscript", R"(x_1_2)"},
                    FormulaCase{"unknown_command", R"(\foo{x})"},
                    FormulaCase{"left_without_right", R"(\left( x)"},
                    FormulaCase{"right_without_left", R"(x \right))"},
                    FormulaCase{"not_a_delimiter", R"(\left< x \right>)"},
                    FormulaCase{"root_without_radicand", R"(\sqrt)"},
                    FormulaCase{"fraction_missing_denominator", R"(\frac{1})"},
                    FormulaCase{"line_break", R"(x \\ y)"},
                    FormulaCase{"command_in_operator_name", R"(\operatorname{a\frac})"},
                    FormulaCase{"unclosed_root_index", R"(\sqrt[3 x)"},
                    FormulaCase{"nested_too_deeply", DEEP_GROUPS.c_str()},
                    FormulaCase{"roots_nested_too_deeply", DEEP_ROOTS.c_str()}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Dollar signs split a text into plain parts and formulas.

struct DollarCase {
    const char* name;
    const char* text;
    // The runs in order, math runs in brackets.
    std::vector<const char*> runs;
};

class Dollars : public testing::TestWithParam<DollarCase> {};

TEST_P(Dollars, SplitTextIntoPlainRunsAndFormulas) {
    const auto layout = lay_out(QString::fromUtf8(GetParam().text));
    std::vector<QString> got;
    // Brackets mark math, so one comparison covers the split, the order and the kind of run: "$a$
    // and $b$" gives [a], " and ", [b].
    for (const MathRun& r : layout->box.runs)
        got.push_back(r.math ? "[" + r.text + "]" : r.text);
    std::vector<QString> want;
    for (const char* r : GetParam().runs)
        want.push_back(QString::fromUtf8(r));
    EXPECT_EQ(got, want);
}

// An escaped dollar opens or closes nothing and is shown as a dollar. In "a $ b \$" just one real
// dollar is left, so there is no pair and the whole text stays plain. An empty formula yields no
// run but still separates the text: "a$$b" gives two plain runs, not one.
INSTANTIATE_TEST_SUITE_P(
    Texts, Dollars,
    testing::Values(DollarCase{"escaped_dollar_is_plain", R"(Price \$5)", {"Price $5"}},
                    DollarCase{"odd_dollars_are_plain", "a $ b", {"a $ b"}},
                    DollarCase{"odd_with_escape", R"(a $ b \$)", {"a $ b $"}},
                    DollarCase{"plain_then_formula",
                               "Contour Plot of $z = 1$",
                               {"Contour Plot of ", "[z]", "[=]", "[1]"}},
                    DollarCase{"escaped_dollar_after_formula", R"($x$ \$)", {"[x]", " $"}},
                    DollarCase{"dollar_inside_formula", R"($\$ 2$)", {"[$]", "[2]"}},
                    DollarCase{"two_formulas", "$a$ and $b$", {"[a]", " and ", "[b]"}},
                    DollarCase{"empty_formula", "a$$b", {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Layout by TeX's rules.

TEST(MathLayout, FractionIsTallerThanALineWithItsRuleOnTheMathAxis) {
    const QFont font = text_font();
    const QString fraction = R"($\frac{8}{888}$)";
    const QSizeF plain = Renderer::text_size("x", font);
    const QSizeF frac = Renderer::text_size(fraction, font);
    EXPECT_GT(frac.height(), plain.height() * 1.1);

    // The axis is the middle of the minus sign.
    const auto minus = lay_out("$a - b$");
    // The typed hyphen is shown as U+2212, so that is the character to look for. Negating y turns
    // it into a height above the baseline.
    const double axis = -ink_of(run_of(*minus, QString(QChar(0x2212)))).center().y();
    EXPECT_GT(axis, 0);

    const auto layout = lay_out(fraction);
    ASSERT_EQ(layout->box.rules.size(), 1u);
    const QRectF rule = layout->box.rules.front();
    EXPECT_NEAR(-rule.center().y(), axis, 0.25);
    const QRectF num = ink_of(run_of(*layout, "8"));
    const QRectF den = ink_of(run_of(*layout, "888"));
    EXPECT_LT(num.bottom(), rule.top());
    EXPECT_GT(den.top(), rule.bottom());
    // Centres of ink are compared with the centre of the rule; side bearings shift ink within its
    // advance, hence the 0.75 pixels.
    EXPECT_NEAR(num.center().x(), rule.center().x(), 0.75);
    EXPECT_NEAR(den.center().x(), rule.center().x(), 0.75);
    // The rule spans the wider part.
    EXPECT_NEAR(rule.width(), run_of(*layout, "888").advance, 0.01);
    // Numerator and denominator are set smaller in an inline fraction.
    EXPECT_LT(pixel_size(run_of(*layout, "8")), font.pixelSize());
}

TEST(MathLayout, ScriptsSitAboveAndBelowTheBaselineAndShrinkTwoLevels) {
    const auto layout = lay_out("$x^{y^{z}} + a_{1}$");
    const MathRun& x = run_of(*layout, "x");
    const MathRun& y = run_of(*layout, "y");
    const MathRun& z = run_of(*layout, "z");
    const MathRun& one = run_of(*layout, "1");
    // Superscripts are raised, the nested one further; the subscript is lowered.
    EXPECT_DOUBLE_EQ(x.origin.y(), 0);
    // Shifts are measured against the size of the letter a script hangs on, so the nested one is
    // compared with `y`, which is already smaller.
    EXPECT_LT(y.origin.y(), -0.3 * x.font.pixelSize());
    EXPECT_LT(z.origin.y(), y.origin.y() - 0.3 * y.font.pixelSize());
    EXPECT_GT(one.origin.y(), 0.1 * x.font.pixelSize());
    EXPECT_LT(ink_of(one).top(), 0);  // still reaches up beside its letter
    // Script size, then second-level script size: 70 % and 50 % of the text.
    EXPECT_NEAR(pixel_size(y) / pixel_size(x), 0.7, 0.04);
    EXPECT_NEAR(pixel_size(z) / pixel_size(x), 0.5, 0.04);
    EXPECT_DOUBLE_EQ(pixel_size(one), pixel_size(y));
    // A script follows its nucleus.
    EXPECT_GE(y.origin.x(), x.origin.x() + x.advance);
    EXPECT_GE(z.origin.x(), y.origin.x() + y.advance);
}

TEST(MathLayout, ExponentOfEFollowsTheTopOfTheBase) {
    const auto layout = lay_out("$e^{-x y}$");
    const MathRun& e = run_of(*layout, "e");
    const MathRun& minus = run_of(*layout, QString(QChar(0x2212)));
    const MathRun& x = run_of(*layout, "x");
    EXPECT_TRUE(is_oblique(e));
    EXPECT_LT(minus.origin.y(), -0.3 * e.font.pixelSize());
    // Both share the exponent's baseline, so the raise applies to the exponent as a whole.
    EXPECT_DOUBLE_EQ(minus.origin.y(), x.origin.y());
    // A leading minus has no operand on its left, so no space around it.
    EXPECT_NEAR(x.origin.x(), minus.origin.x() + minus.advance, 0.01);
}

struct DelimiterCase {
    const char* name;
    const char* small;
    const char* grown;
};

class Delimiters : public testing::TestWithParam<DelimiterCase> {};

TEST_P(Delimiters, GrowAroundAFractionAndKeepTheirSizeAroundALetter) {
    // Around a letter the font's own sign is used, just as without \left and \right.
    const auto small = lay_out(QString::fromUtf8(GetParam().small));
    EXPECT_TRUE(small->box.shapes.empty());

    const auto fraction = lay_out(R"($\frac{x}{y}$)");
    // A fraction's rule lies on the math axis, so it gives the axis height without another glyph.
    const double axis = -lay_out(R"($\frac{x}{y}$)")->box.rules.front().center().y();
    // A sign centred on the axis has to reach the farther side both ways. With height 20, depth 6
    // and axis 8 the sides are 12 and 14, so the full extent is 28.
    const double extent = 2 * std::max(fraction->box.height - axis, fraction->box.depth + axis);
    const auto grown = lay_out(QString::fromUtf8(GetParam().grown));
    ASSERT_EQ(grown->box.shapes.size(), 2u);
    for (const auto& shape : grown->box.shapes) {
        const QRectF bounds = shape.path.boundingRect();
        // Centred on the axis, reaching over at least 90 % of the fraction, like TeX's.
        EXPECT_NEAR(-bounds.center().y(), axis, 0.5);
        EXPECT_GE(bounds.height(), 0.9 * extent);
        EXPECT_GT(bounds.height(), small->box.height + small->box.depth);
    }
    EXPECT_GT(grown->box.height + grown->box.depth, small->box.height + small->box.depth);
    // The delimiters stand left and right of the fraction.
    const QRectF left = grown->box.shapes[0].path.boundingRect();
    const QRectF right = grown->box.shapes[1].path.boundingRect();
    const QRectF rule = grown->box.rules.front();
    EXPECT_LT(left.right(), rule.left());
    EXPECT_GT(right.left(), rule.right());
}

// The two formulas of a case differ just in what stands between the signs, so a change in shape
// comes from the content.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Delimiters,
    testing::Values(
        DelimiterCase{"parentheses", R"($\left(x\right)$)", R"($\left(\frac{x}{y}\right)$)"},
        DelimiterCase{"brackets", R"($\left[x\right]$)", R"($\left[\frac{x}{y}\right]$)"},
        DelimiterCase{"bars", R"($\left|x\right|$)", R"($\left|\frac{x}{y}\right|$)"},
        DelimiterCase{"braces", R"($\left\{x\right\}$)", R"($\left\{\frac{x}{y}\right\}$)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MathLayout, RadicalGrowsWithItsContent) {
    // Uniting with a null QRectF gives the other rectangle, so the union can start empty and works
    // for any number of shapes.
    auto sign_height = [](const TextLayout& layout) {
        QRectF all;
        for (const auto& s : layout.box.shapes)
            all = all.united(s.path.boundingRect());
        return all.height();
    };
    const auto x = lay_out(R"($\sqrt{x}$)");
    const auto frac = lay_out(R"($\sqrt{\frac{x}{y}}$)");
    ASSERT_FALSE(x->box.shapes.empty());
    EXPECT_GT(sign_height(*frac), 1.4 * sign_height(*x));
    // The bar covers the radicand and lies above it.
    for (const auto* layout : {x.get(), frac.get()}) {
        // The inner fraction has a rule of its own; the root's bar is the last one in the list.
        const QRectF bar = layout->box.rules.back();
        // In the fraction this is the numerator, the topmost part, so a bar above it clears the
        // whole radicand.
        const QRectF radicand = ink_of(run_of(*layout, "x"));
        EXPECT_LT(bar.bottom(), radicand.top());
        EXPECT_LT(bar.left(), radicand.left());
        EXPECT_GT(bar.right(), radicand.right());
    }
}

TEST(MathLayout, RootIndexIsSmallAndSitsOverTheHook) {
    const auto layout = lay_out(R"($\sqrt[3]{x}$)");
    const MathRun& index = run_of(*layout, "3");
    const MathRun& x = run_of(*layout, "x");
    // The index has second-level script size, half the text, not the 70 % of a superscript.
    EXPECT_NEAR(pixel_size(index) / pixel_size(x), 0.5, 0.04);
    EXPECT_LT(ink_of(index).right(), ink_of(x).left());
    EXPECT_LT(ink_of(index).bottom(), -0.25 * pixel_size(x));
    // The sign starts under the index.
    QRectF sign;
    for (const auto& s : layout->box.shapes)
        sign = sign.united(s.path.boundingRect());
    // The two overlap sideways: an index set fully to the left of the sign would fail here.
    EXPECT_LT(sign.left(), ink_of(index).right());
}

TEST(MathLayout, DisplayFractionIsLargerThanAnInlineOne) {
    const auto inline_fraction = lay_out(R"($\frac{x}{y}$)");
    const auto display = lay_out(R"($\dfrac{x}{y}$)");
    EXPECT_GT(pixel_size(run_of(*display, "x")), pixel_size(run_of(*inline_fraction, "x")));
    // \dfrac keeps its parts at full text size, where \frac shrinks them.
    EXPECT_EQ(pixel_size(run_of(*display, "x")), text_font().pixelSize());
    EXPECT_GT(display->box.height + display->box.depth,
              inline_fraction->box.height + inline_fraction->box.depth);
    // Both keep their rule on the axis.
    EXPECT_NEAR(display->box.rules.front().center().y(),
                inline_fraction->box.rules.front().center().y(), 0.01);
}

struct FaceCase {
    const char* name;
    const char* formula;
    const char* run;
    bool italic;
};

class Faces : public testing::TestWithParam<FaceCase> {};

TEST_P(Faces, VariablesAreItalicAndNamesAndDigitsUpright) {
    const auto layout = lay_out(QString::fromUtf8(GetParam().formula));
    // The run is found by its whole text, so this also shows that a name such as "sin" or a number
    // such as "10" stays in one piece.
    const MathRun& r = run_of(*layout, QString::fromUtf8(GetParam().run));
    EXPECT_TRUE(r.math);
    EXPECT_EQ(r.raw.familyName(), "DejaVu Sans");
    EXPECT_EQ(is_oblique(r), GetParam().italic) << qPrintable(r.raw.styleName());
    EXPECT_EQ(r.font.pixelSize(), text_font().pixelSize());
}

// Single Latin letters and lower-case Greek slant, while capital Greek, digits, signs, function
// names and \mathrm text stay upright, as in TeX.
INSTANTIATE_TEST_SUITE_P(
    Runs, Faces,
    testing::Values(FaceCase{"variable", R"($\sin{\left(x \right)}$)", "x", true},
                    FaceCase{"function_name", R"($\sin{\left(x \right)}$)", "sin", false},
                    FaceCase{"parenthesis", R"($\sin{\left(x \right)}$)", "(", false},
                    FaceCase{"arc_function", R"($\arctan{\left(y \right)}$)", "arctan", false},
                    FaceCase{"operator_name", R"($\operatorname{asinh}{x}$)", "asinh", false},
                    FaceCase{"cot", R"($\cot x$)", "cot", false},
                    FaceCase{"digits", "$10 x$", "10", false},
                    FaceCase{"lower_greek", R"($2\pi$)", "π", true},
                    FaceCase{"upper_greek", R"($\Gamma$)", "Γ", false},
                    FaceCase{"roman_text", R"($\mathrm{d}x$)", "d", false},
                    FaceCase{"infinity", R"($-\infty$)", "∞", false},
                    FaceCase{"imaginary_unit", "$x + 2 i$", "i", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MathLayout, ItalicAndUprightFacesHaveTheirOwnGlyphs) {
    // The same letter as a variable and inside a name: the slanted outline leans further right.
    const auto layout = lay_out(R"($x \mathrm{x}$)");
    const MathRun& italic = run_of(*layout, "x", 0);
    const MathRun& upright = run_of(*layout, "x", 1);
    EXPECT_NE(italic.raw, upright.raw);
    // Right edge of the ink minus advance is how far the outline leans out of its own width, so
    // the differing widths of the two letters cancel out.
    EXPECT_GT(italic.ink.right() - italic.advance, upright.ink.right() - upright.advance + 0.5);
}

struct SpacingCase {
    const char* name;
    const char* formula;
    const char* left;
    const char* right;
    double mu;  // eighteenths of an em of the text size
};

class Spacing : public testing::TestWithParam<SpacingCase> {};

TEST_P(Spacing, FollowsTeXsTableOfAtomClasses) {
    const auto layout = lay_out(QString::fromUtf8(GetParam().formula));
    const MathRun& left = run_of(*layout, QString::fromUtf8(GetParam().left));
    const MathRun& right = run_of(*layout, QString::fromUtf8(GetParam().right));
    const double em = text_font().pixelSize();
    // Measured from the end of the left advance to the right origin, so the space inside the
    // glyphs does not count. At an em of 36 pixels, 4 mu would be 8 pixels.
    const double gap = right.origin.x() - (left.origin.x() + left.advance);
    EXPECT_NEAR(gap, GetParam().mu * em / 18, 0.01);
}

// U+2212, the sign a typed hyphen turns into; looking for the hyphen would find no run.
const char* const MINUS = "−";

// Plus and minus are spaced as binary operators when there is an operand on their left; at the
// start, after = or after ( the minus gets no space. A typed blank between digits adds nothing,
// and \! pulls its neighbours 3 mu together.
INSTANTIATE_TEST_SUITE_P(
    Pairs, Spacing,
    testing::Values(SpacingCase{"binary_operator_medium", "$1+2$", "1", "+", 4},
                    SpacingCase{"after_binary_operator_medium", "$1+2$", "+", "2", 4},
                    SpacingCase{"relation_thick", "$1=2$", "1", "=", 5},
                    SpacingCase{"cdot_medium", R"($1 \cdot 2$)", "1", "⋅", 4},
                    SpacingCase{"times_medium", R"($1 \times 2$)", "×", "2", 4},
                    SpacingCase{"leading_minus_is_unary", "$-1$", MINUS, "1", 0},
                    SpacingCase{"minus_after_relation_is_unary", "$1=-2$", MINUS, "2", 0},
                    SpacingCase{"minus_after_open_is_unary", "$(-2)$", MINUS, "2", 0},
                    SpacingCase{"after_comma_thin", "$1,2$", ",", "2", 3},
                    SpacingCase{"before_comma_none", "$1,2$", "1", ",", 0},
                    SpacingCase{"function_then_digit_thin", R"($\sin 2$)", "sin", "2", 3},
                    SpacingCase{"function_then_parenthesis_none", R"($\sin(2)$)", "sin", "(", 0},
                    SpacingCase{"digits_close_up", "$1 2$", "1", "2", 0},
                    SpacingCase{"thin_space_command", R"($1\,2$)", "1", "2", 3},
                    SpacingCase{"thick_space_command", R"($1\;2$)", "1", "2", 5},
                    SpacingCase{"quad", R"($1\quad 2$)", "1", "2", 18},
                    SpacingCase{"negative_thin_space", R"($1\!2$)", "1", "2", -3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MathLayout, ScriptsHaveNoMediumOrThickSpaces) {
    // In script style only thin spaces remain: 1+2 in an exponent closes up.
    const auto layout = lay_out("$x^{1+2=3}$");
    // The first entry fixes the element type; the braced pairs after it convert to it.
    for (const auto& [left, right] : {std::pair{"1", "+"}, {"+", "2"}, {"2", "="}}) {
        const MathRun& a = run_of(*layout, left);
        const MathRun& b = run_of(*layout, right);
        EXPECT_NEAR(b.origin.x(), a.origin.x() + a.advance, 0.01) << left << right;
    }
}

TEST(MathLayout, MathInPlainTextKeepsTheLineAndSharesTheBaseline) {
    const QFont font = text_font();
    const QFontMetricsF metrics(font);
    const auto layout = lay_out("Plot of $z = x$");
    // A flat formula must not change the line's height or depth, so a label with simple math takes
    // the same room as one without.
    EXPECT_DOUBLE_EQ(layout->box.height, metrics.ascent());
    EXPECT_DOUBLE_EQ(layout->box.depth, metrics.descent());
    const MathRun& plain = run_of(*layout, "Plot of ");
    const MathRun& z = run_of(*layout, "z");
    EXPECT_FALSE(plain.math);
    EXPECT_DOUBLE_EQ(z.origin.y(), 0);
    EXPECT_NEAR(z.origin.x(), metrics.horizontalAdvance("Plot of "), 0.01);
    EXPECT_NEAR(Renderer::text_size("Plot of $z = x$", font).width(), layout->box.width, 1e-9);
}

// ---------------------------------------------------------------------------------------------
// Everything the algebra layer's LaTeX printer writes is read and drawn inside its box.

class PrinterOutput : public testing::TestWithParam<FormulaCase> {};

TEST_P(PrinterOutput, IsTypesetAndDrawnInsideItsMeasuredBox) {
    const QString formula = QString::fromUtf8(GetParam().formula);
    QString error;
    EXPECT_TRUE(figure::mathtext::Parser::parse(formula, &error).has_value()) << qPrintable(error);
    const QString title = "$z = " + formula + "$";
    const auto layout = lay_out(title, 14);
    // A formula the parser refused would show up here as a plain run.
    EXPECT_FALSE(has_plain_run(*layout));

    const QFont font = text_font(14);
    const QPointF anchor(350, 80);
    const QImage image =
        drawn_alone(title, font, {700, 160}, anchor, HAlign::center, VAlign::center);
    // Has to use the same font, anchor and alignment as the drawing, or the two rectangles cannot
    // be compared.
    const QRectF box = Renderer::text_box(title, font, anchor, HAlign::center, VAlign::center);
    const QRect drawn = probe::extent(image, Qt::white, 200);
    // Nothing drawn would leave a null rectangle, and the checks on its edges would mean nothing.
    ASSERT_FALSE(drawn.isNull());
    // Inside the box (a pixel for antialiasing), and filling most of its width.
    EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(QRectF(drawn)))
        << drawn.left() << "," << drawn.top() << " " << drawn.width() << "x" << drawn.height()
        << " in " << box.left() << "," << box.top() << " " << box.width() << "x" << box.height();
    EXPECT_GT(drawn.width(), 0.85 * box.width());
    // Nothing outside it.
    const QRect outside = box.adjusted(-2, -2, 2, 2).toAlignedRect();
    // The picture is white on black, so the red channel gives the brightness; a pixel adds 1 when
    // it lies outside and is brighter than 40.
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            stray += !outside.contains(x, y) && qRed(image.pixel(x, y)) > 40;
    EXPECT_EQ(stray, 0);
}

// In the test the formula follows "z =", so the minus at the start of negative_fraction comes
// after a relation and counts as a sign, not as an operator.
INSTANTIATE_TEST_SUITE_P(
    Latex, PrinterOutput,
    testing::Values(
        FormulaCase{"sin", R"(\sin{\left(x \right)})"},
        FormulaCase{"cos", R"(\cos{\left(x \right)})"},
        FormulaCase{"tan", R"(\tan{\left(x \right)})"},
        FormulaCase{"cot", R"(\cot{\left(x \right)})"},
        FormulaCase{"sec", R"(\sec{\left(x \right)})"},
        FormulaCase{"csc", R"(\csc{\left(x \right)})"},
        FormulaCase{"arcsin", R"(\arcsin{\left(x \right)})"},
        FormulaCase{"arccos", R"(\arccos{\left(x \right)})"},
        FormulaCase{"arctan", R"(\arctan{\left(x \right)})"},
        FormulaCase{"sinh", R"(\sinh{\left(x \right)})"},
        FormulaCase{"cosh", R"(\cosh{\left(x \right)})"},
        FormulaCase{"tanh", R"(\tanh{\left(x \right)})"},
        FormulaCase{"asinh", R"(\operatorname{asinh}{\left(x \right)})"},
        FormulaCase{"acosh", R"(\operatorname{acosh}{\left(x \right)})"},
        FormulaCase{"atanh", R"(\operatorname{atanh}{\left(x \right)})"},
        FormulaCase{"exp", R"(e^{x})"}, FormulaCase{"log", R"(e^{x} \log{\left(x \right)})"},
        FormulaCase{"sqrt", R"(\sqrt{x})"}, FormulaCase{"abs", R"(\left|x\right|)"},
        FormulaCase{"product_of_functions", R"(\sin{\left(x \right)} \cos{\left(y \right)})"},
        FormulaCase{"fraction_and_exponential", R"(\frac{x^{2}}{y + 1} - e^{-x y})"},
        FormulaCase{"nested_fractions", R"(\frac{1}{\frac{1}{\frac{1}{x} + 1} + 1})"},
        FormulaCase{"power_of_fraction", R"(\left(\frac{1}{x} + 1\right)^{2})"},
        FormulaCase{"fraction_of_powers", R"(\frac{x^{3}}{\left(y + 1\right)^{3}})"},
        FormulaCase{"fractional_power", R"(\left(x^{2} + 1\right)^{\frac{1}{3}})"},
        FormulaCase{"root_of_sum", R"(\sqrt{x^{2} + y^{2}})"},
        FormulaCase{"root_of_root", R"(\sqrt{\sqrt{x} + 1})"},
        FormulaCase{"root_of_fraction", R"(\sqrt{\frac{x}{y}})"},
        FormulaCase{"roots_over_number", R"(\frac{\sqrt{2} \sqrt{x + 1}}{2})"},
        FormulaCase{"abs_of_fraction", R"(\left|\frac{x}{y + 1}\right|)"},
        FormulaCase{"power_of_function", R"(\sin{\left(x \right)}^{2})"},
        FormulaCase{"exponential_of_function", R"(e^{\sin{\left(x \right)}})"},
        FormulaCase{"gaussian", R"(e^{-\frac{x^{2}}{2}})"}, FormulaCase{"tower", R"(x^{y^{2}})"},
        FormulaCase{"float_with_exponent", R"(1.5 \cdot 10^{-20} x)"},
        FormulaCase{"negative_fraction", R"(-\frac{x}{2})"},
        FormulaCase{"products_of_sums", R"(\left(y - 2\right) \left(x + 1\right))"},
        FormulaCase{"symbols", R"(\alpha + x_{1} + \pi x)"}, FormulaCase{"complex", R"(x + 2 i)"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Figures: titles keep their math in every format, and a redraw lays nothing out again.

TEST(MathInFigures, RedrawTakesTheLayoutFromMemory) {
    figure::Figure fig(6, 4);
    figure::Axes2D& ax = fig.add_axes();
    ax.plot({0, 1}, {0, 1}, Qt::blue, R"($\frac{a}{b}$ once)");
    ax.legend();
    ax.set_title(R"($z = \frac{x^{2}}{y + 1} - e^{-x y}$ drawn twice)");
    ax.set_ylabel(R"($\sqrt{y}$ once)");
    const QImage first = fig.to_image();
    // Taken after the first drawing, which fills the memory; the second drawing must not move the
    // count.
    const long made = MathText::layouts_made();
    const QImage second = fig.to_image();
    EXPECT_EQ(MathText::layouts_made(), made);
    EXPECT_EQ(first, second);
    // Another size is another layout.
    MathText::layout(R"($z = \frac{x^{2}}{y + 1} - e^{-x y}$ drawn twice)", text_font(31));
    // Also shows that the counter does move, without which the check above would prove nothing.
    EXPECT_EQ(MathText::layouts_made(), made + 1);
}

TEST(MathInFigures, TitleIsTallerWithAFractionAndTheAxesMakeRoomForIt) {
    auto top_of_axes = [](const QString& title) {
        // Short enough that the title, not the fixed layout, sets the room above the axes.
        figure::Figure fig(6, 1.5);
        figure::Axes2D& ax = fig.add_axes();
        ax.plot({0, 1}, {0, 1}, Qt::blue);
        ax.set_title(title);
        // Drawing runs the layout that sets the axes' box; the image itself is not needed.
        fig.to_image();
        return ax.box().top();
    };
    const double plain = top_of_axes("x");
    // One letter in math style needs no more room than a plain one, so the two tops agree exactly.
    EXPECT_DOUBLE_EQ(top_of_axes("$x$"), plain);
    EXPECT_GT(top_of_axes(R"($\frac{x^{2}}{y + 1}$)"), plain + 5);
}

TEST(MathInFigures, VectorFilesKeepTheFormula) {
    // The directory and the files in it are deleted when this goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto save = [&](const QString& title, const QString& name) {
        figure::Figure fig(4, 3);
        figure::Axes2D& ax = fig.add_axes();
        ax.plot({0, 1}, {0, 1}, Qt::blue);
        ax.set_title(title);
        const QString path = dir.filePath(name);
        // EXPECT, not ASSERT: this lambda returns a value, and the ASSERT macros contain a plain
        // return.
        EXPECT_TRUE(fig.save(path));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const QByteArray svg = save(R"($\sqrt{\frac{q}{w}}$)", "math.svg");
    // The letters as text in the oblique face, the bar and the radical sign as shapes.
    EXPECT_TRUE(svg.contains(">q</text>"));
    EXPECT_TRUE(svg.contains(">w</text>"));
    EXPECT_TRUE(svg.contains("font-style=\"oblique\"") || svg.contains("font-style=\"italic\""));
    // The source of the formula must not end up in the file as text.
    EXPECT_FALSE(svg.contains("sqrt"));
    // The counterpart: with a plain title nothing is oblique, so the slant found above comes from
    // the formula.
    EXPECT_FALSE(save("q", "plain.svg").contains("font-style=\"oblique\""));
    // PDF embeds the oblique face only when a formula needs it.
    EXPECT_TRUE(save("$q$", "math.pdf").contains("DejaVuSans-Oblique"));
    EXPECT_FALSE(save("q", "plain.pdf").contains("DejaVuSans-Oblique"));
}

TEST(MathInFigures, RotatedLabelDrawsInsideItsTurnedBox) {
    const QString label = R"($\frac{x}{y + 1}$ label)";
    const QFont font = text_font(14);
    const QImage image =
        drawn_alone(label, font, {200, 300}, {100, 150}, HAlign::center, VAlign::center, 90);
    // Measured unturned, so width and height change places in the comparisons.
    const QSizeF size = Renderer::text_size(label, font);
    const QRect drawn = probe::extent(image, Qt::white, 200);
    ASSERT_FALSE(drawn.isNull());
    // Turned a quarter: as tall as the text is wide, as wide as it is high.
    EXPECT_NEAR(drawn.height(), size.width(), 0.1 * size.width());
    EXPECT_LE(drawn.width(), size.height() + 2);
    // A much narrower strip would mean that the stacked fraction is missing and just the line of
    // text was drawn.
    EXPECT_GT(drawn.width(), 0.6 * size.height());
}

}  // namespace

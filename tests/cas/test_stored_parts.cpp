// The operands of sums and products put together from GiNaC's stored pairs must be the
// operands GiNaC itself gives, and the walks over stored parts must find what a walk over the
// operands finds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cas/detail/stored_parts.h"
#include "cas/parser.h"

namespace {

using GiNaC::ex;

// The reference result for the walk over stored parts. A preorder walk visits e itself before its
// operands, so a lone symbol gives true and a plain number such as 7 gives false.
bool has_symbol_by_operands(const ex& e) {
    for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
        if (GiNaC::is_a<GiNaC::symbol>(*it))
            return true;
    }
    return false;
}

// Each expression is checked at every sum and product inside it.
const char* const EXPRESSIONS[] = {
    "-8**(989/990)*cos(pi/495)*(-a)**(1/990)/8 + 8**(989/990)*I*sin(pi/495)*(-a)**(1/990)/8 - 1",
    "3*x**2*y - 2*x + 5",
    "-2**(1/3)/7 + 3**(2/5)*x - sqrt(2)*I/2",
    "2**(1/3)*2**(1/3)*x + 2**(1/2)*3**(1/2)*y",
    "(x + 1)**-990*a + 8",
    "(-x)**(1/3)*y/4 - (2*x)**(1/3)",
    "5*sin(x)*exp(2*y)/3 + x**y*(x + 1)**2 - 7",
    "(1 + 2*I)*x*sqrt(3) - 4.5*y*z**(-2)",
    "pi*E*x - pi**(1/2)/2",
    "7",
    "-x",
};

// Walks down through the operands GiNaC reports, so inner sums and products are compared as well
// as the outermost one. A node without operands must give an empty vector.
TEST(StoredParts, OperandsAreThoseGiNaCGives) {
    for (const char* text : EXPRESSIONS) {
        const ex e = cas::parse(text);
        for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it) {
            const ex& node = *it;
            const std::vector<ex> parts = cas::detail::StoredParts::operands(node);
            // A fatal check, because the loop below uses the same index for both lists and would
            // call op(i) out of range if parts were longer.
            ASSERT_EQ(parts.size(), node.nops()) << text;
            for (std::size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(parts[i].is_equal(node.op(i)))
                    << text << ": operand " << i << " of " << node << " is " << parts[i] << ", not "
                    << node.op(i);
            }
            // Put together again, the operands give the same node.
            if (GiNaC::is_a<GiNaC::mul>(node)) {
                // Turning the mul into an ex evaluates it, so is_equal compares canonical forms
                // and a coefficient split off as its own operand is folded back in.
                GiNaC::exvector factors(parts.begin(), parts.end());
                EXPECT_TRUE(ex(GiNaC::mul(factors)).is_equal(node)) << text << ": " << node;
            } else if (GiNaC::is_a<GiNaC::add>(node)) {
                GiNaC::exvector terms(parts.begin(), parts.end());
                EXPECT_TRUE(ex(GiNaC::add(terms)).is_equal(node)) << text << ": " << node;
            }
        }
    }
}

TEST(StoredParts, PartsHoldTheSymbolsOfTheOperands) {
    // A std::function, since the lambda has to call itself through any_part. The symbol test comes
    // first because a symbol has no operands in which it could be found.
    const std::function<bool(const ex&)> has_symbol = [&](const ex& e) {
        return GiNaC::is_a<GiNaC::symbol>(e) ||
               cas::detail::StoredParts::any_part(e, [&](const ex& p) { return has_symbol(p); });
    };
    for (const char* text : EXPRESSIONS) {
        const ex e = cas::parse(text);
        for (auto it = e.preorder_begin(); it != e.preorder_end(); ++it)
            EXPECT_EQ(has_symbol(*it), has_symbol_by_operands(*it)) << text << ": " << *it;
    }
}

TEST(StoredParts, ProductsPutTogetherAreThoseGiNaCBuilds) {
    struct Case {
        std::vector<const char*> factors;
        bool built;  // false: GiNaC would combine factors, and nothing is put together
    };
    const Case cases[] = {
        {{"8**(989/990)", "(-a)**(1/990)", "1/8", "cos(pi/495)"}, true},
        {{"8**(989/990)*(-a)**(1/990)/8", "I*sin(pi/495)"}, true},
        {{"-3", "x**2*y", "sqrt(2)"}, true},
        {{"(x + 1)**(1/3)", "z", "2**(1/5)"}, true},
        {{"sqrt(5)", "5**(1/7)*y"}, false},
        {{"x", "x**2"}, false},
        {{"7", "y"}, false},
        {{"2*x + 2", "y"}, false},
    };
    for (const Case& c : cases) {
        GiNaC::exvector factors;
        // Rows carry no name, so the joined factor texts identify the failing one.
        std::string shown;
        for (const char* f : c.factors) {
            factors.push_back(cas::parse(f));
            shown += std::string(f) + "; ";
        }
        const auto product = cas::detail::StoredParts::product_of(factors);
        // Compares presence before anything is read from the result. In the row with x and x**2,
        // GiNaC would merge the two into x**3, so an empty result is expected.
        ASSERT_EQ(product.has_value(), c.built) << shown;
        if (!product)
            continue;
        const ex expected = GiNaC::mul(factors);
        // Just the product of the two halves is compared with GiNaC's own evaluation, so the test
        // leaves open how the numeric part is divided between them, except that rest must itself
        // be a product.
        EXPECT_TRUE((product->rest * product->number).is_equal(expected))
            << shown << product->rest << " times " << product->number << ", not " << expected;
        EXPECT_TRUE(GiNaC::is_a<GiNaC::mul>(product->rest)) << shown;
    }
}

}  // namespace

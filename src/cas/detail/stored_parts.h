#pragma once
// The parts of a sum or product as GiNaC stores them. Each operand GiNaC hands out of a sum or
// product is rebuilt from a stored pair and evaluated again: a factor 8**(989/990) is worked out
// in floats each time, to see whether it is rational, and the roots of a binomial of degree 990
// hold one in every term. Walks that look only for symbols or functions need no such rebuilding:
// the stored parts hold the same symbols and functions as the operands.
#include <ginac/ginac.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace cas::detail {

class StoredParts : private GiNaC::expairseq {
  public:
    StoredParts() = delete;

    // Calls visit(part) for each part of e: for a sum or product the base of each term or
    // factor as stored, without the numbers (coefficients and exponents) it is taken with;
    // for anything else its operands. Stops at the first visit that returns true, and returns
    // whether one did.
    template <class Visit>
    static bool any_part(const GiNaC::ex& e, Visit&& visit) {
        if (GiNaC::is_a<GiNaC::expairseq>(e)) {
            const auto& sequence = GiNaC::ex_to<GiNaC::expairseq>(e);
            for (const GiNaC::expair& pair : sequence.*(&StoredParts::seq)) {
                if (visit(pair.rest))
                    return true;
            }
            return false;
        }
        for (const GiNaC::ex& op : e) {
            if (visit(op))
                return true;
        }
        return false;
    }

    // Calls visit(base, exponent) for each factor of a product as stored, base**exponent, and
    // visit(c, 1) for its number c when that is not 1. A power is its one factor, and anything
    // else is visited as e**1.
    template <class Visit>
    static void product_pairs(const GiNaC::ex& e, Visit&& visit) {
        if (GiNaC::is_exactly_a<GiNaC::power>(e)) {
            visit(e.op(0), e.op(1));
            return;
        }
        if (!GiNaC::is_exactly_a<GiNaC::mul>(e)) {
            visit(e, GiNaC::ex(1));
            return;
        }
        const auto& product = GiNaC::ex_to<GiNaC::mul>(e);
        for (const GiNaC::expair& pair : product.*(&StoredParts::seq))
            visit(pair.rest, pair.coeff);
        const GiNaC::ex& number = product.*(&StoredParts::overall_coeff);
        if (!number.is_equal(1))
            visit(number, GiNaC::ex(1));
    }

    // Calls visit(rest, c) for each term of a sum as stored, the term being c*rest, and
    // visit(1, c) for the sum's number term c when it has one.
    template <class Visit>
    static void sum_pairs(const GiNaC::ex& e, Visit&& visit) {
        if (!GiNaC::is_exactly_a<GiNaC::add>(e))
            return;
        const auto& sum = GiNaC::ex_to<GiNaC::add>(e);
        for (const GiNaC::expair& pair : sum.*(&StoredParts::seq))
            visit(pair.rest, GiNaC::ex_to<GiNaC::numeric>(pair.coeff));
        const GiNaC::ex& constant = sum.*(&StoredParts::overall_coeff);
        if (!constant.is_zero())
            visit(GiNaC::ex(1), GiNaC::ex_to<GiNaC::numeric>(constant));
    }

    // Calls visit(c) for the number each term of a sum is taken with, as stored, and for the
    // sum's number term when it has one; nothing for anything else.
    template <class Visit>
    static void sum_coefficients(const GiNaC::ex& e, Visit&& visit) {
        sum_pairs(e, [&](const GiNaC::ex&, const GiNaC::numeric& c) { visit(c); });
    }

    // The operands of e, as e.op(i) gives them, in that order. The terms and factors of a sum
    // or product that hold a power of a number are put together from their stored parts as
    // they stand, without evaluating them again: GiNaC evaluated them when it stored them.
    static std::vector<GiNaC::ex> operands(const GiNaC::ex& e) {
        std::vector<GiNaC::ex> out;
        out.reserve(e.nops());
        if (GiNaC::is_exactly_a<GiNaC::mul>(e)) {
            const auto& product = GiNaC::ex_to<GiNaC::mul>(e);
            for (const GiNaC::expair& pair : product.*(&StoredParts::seq))
                out.push_back(stored_factor(pair));
            if (!(product.*(&StoredParts::overall_coeff)).is_equal(1))
                out.push_back(product.*(&StoredParts::overall_coeff));
            return out;
        }
        if (GiNaC::is_exactly_a<GiNaC::add>(e)) {
            const auto& sum = GiNaC::ex_to<GiNaC::add>(e);
            const GiNaC::epvector& pairs = sum.*(&StoredParts::seq);
            for (std::size_t i = 0; i < pairs.size(); ++i)
                out.push_back(stored_term(e, i, pairs[i]));
            if (!(sum.*(&StoredParts::overall_coeff)).is_zero())
                out.push_back(sum.*(&StoredParts::overall_coeff));
            return out;
        }
        out.assign(e.begin(), e.end());
        return out;
    }

    // Operand i of e, as e.op(i) gives it, put together as operands() does.
    static GiNaC::ex operand(const GiNaC::ex& e, std::size_t i) {
        if (GiNaC::is_exactly_a<GiNaC::mul>(e)) {
            const GiNaC::epvector& pairs = GiNaC::ex_to<GiNaC::mul>(e).*(&StoredParts::seq);
            return i < pairs.size() ? stored_factor(pairs[i]) : e.op(i);
        }
        if (GiNaC::is_exactly_a<GiNaC::add>(e)) {
            const GiNaC::epvector& pairs = GiNaC::ex_to<GiNaC::add>(e).*(&StoredParts::seq);
            return i < pairs.size() ? stored_term(e, i, pairs[i]) : e.op(i);
        }
        return e.op(i);
    }

    // The pairs (rest, coeff) of a sum or product as stored, and the number apart from them.
    static const GiNaC::epvector& pairs(const GiNaC::expairseq& sequence) {
        return sequence.*(&StoredParts::seq);
    }
    static const GiNaC::ex& number(const GiNaC::expairseq& sequence) {
        return sequence.*(&StoredParts::overall_coeff);
    }

    // Calls visit(base, exponent) for each factor base**exponent of a product as stored, with
    // exponent 1 for a factor that is no power of a number exponent; the numeric coefficient
    // is not visited. Nothing for anything but a product.
    template <class Visit>
    static void each_factor(const GiNaC::mul& product, Visit&& visit) {
        for (const GiNaC::expair& pair : product.*(&StoredParts::seq))
            visit(pair.rest, pair.coeff);
    }

    // A product of evaluated factors, as its number and the product of the rest (a product of
    // two or more factors, with number 1), put together as GiNaC's evaluation leaves it: the
    // factors' stored pairs side by side. Evaluating it would take each factor out and put it
    // back. Nothing where evaluating could change it: factors on a common base, which GiNaC
    // would combine, a sum, whose content GiNaC would take out, or fewer than two factors
    // besides the number.
    struct Product {
        GiNaC::ex rest;
        GiNaC::numeric number;
    };
    static std::optional<Product> product_of(const GiNaC::exvector& factors) {
        GiNaC::numeric number = 1;
        GiNaC::epvector pairs;
        for (const GiNaC::ex& f : factors) {
            if (GiNaC::is_exactly_a<GiNaC::numeric>(f)) {
                number *= GiNaC::ex_to<GiNaC::numeric>(f);
            } else if (GiNaC::is_exactly_a<GiNaC::mul>(f)) {
                const auto& product = GiNaC::ex_to<GiNaC::mul>(f);
                const GiNaC::epvector& stored = product.*(&StoredParts::seq);
                pairs.insert(pairs.end(), stored.begin(), stored.end());
                number *= GiNaC::ex_to<GiNaC::numeric>(product.*(&StoredParts::overall_coeff));
            } else if (GiNaC::is_exactly_a<GiNaC::add>(f)) {
                // GiNaC takes the content of a sum out into the number of the product.
                return std::nullopt;
            } else if (GiNaC::is_exactly_a<GiNaC::power>(f) &&
                       GiNaC::is_exactly_a<GiNaC::numeric>(f.op(1))) {
                pairs.emplace_back(f.op(0), f.op(1));
            } else {
                pairs.emplace_back(f, GiNaC::ex(1));
            }
        }
        if (pairs.size() < 2 || number.is_zero())
            return std::nullopt;
        for (const GiNaC::expair& pair : pairs) {
            // GiNaC multiplies a number to the power 1 into the coefficient, and takes a
            // product's factors into the product around it.
            if (pair.coeff.is_equal(1) && (GiNaC::is_exactly_a<GiNaC::numeric>(pair.rest) ||
                                           GiNaC::is_exactly_a<GiNaC::mul>(pair.rest)))
                return std::nullopt;
        }
        std::sort(pairs.begin(), pairs.end(), [](const GiNaC::expair& a, const GiNaC::expair& b) {
            return a.rest.compare(b.rest) < 0;
        });
        for (std::size_t i = 1; i < pairs.size(); ++i) {
            if (pairs[i - 1].rest.is_equal(pairs[i].rest))
                return std::nullopt;
        }
        return Product{held(GiNaC::dynallocate<GiNaC::mul>(pairs, GiNaC::ex(1))), number};
    }

  private:
    static GiNaC::ex held(GiNaC::basic& object) {
        return object.setflag(GiNaC::status_flags::evaluated);
    }

    // A factor rest**coeff of a product; a number's power as it was stored.
    static GiNaC::ex stored_factor(const GiNaC::expair& pair) {
        if (pair.coeff.is_equal(1))
            return pair.rest;
        if (GiNaC::is_exactly_a<GiNaC::numeric>(pair.rest))
            return held(GiNaC::dynallocate<GiNaC::power>(pair.rest, pair.coeff));
        return GiNaC::pow(pair.rest, pair.coeff);
    }

    // Term i of a sum, coeff*rest: a product with the factors of rest, as it was stored.
    static GiNaC::ex stored_term(const GiNaC::ex& sum, std::size_t i, const GiNaC::expair& pair) {
        if (pair.coeff.is_equal(1))
            return pair.rest;
        if (GiNaC::is_exactly_a<GiNaC::mul>(pair.rest)) {
            const auto& product = GiNaC::ex_to<GiNaC::mul>(pair.rest);
            if ((product.*(&StoredParts::overall_coeff)).is_equal(1))
                return held(
                    GiNaC::dynallocate<GiNaC::mul>(product.*(&StoredParts::seq), pair.coeff));
        }
        if (GiNaC::is_exactly_a<GiNaC::power>(pair.rest) &&
            GiNaC::is_exactly_a<GiNaC::numeric>(pair.rest.op(0)) &&
            GiNaC::is_exactly_a<GiNaC::numeric>(pair.rest.op(1)))
            return held(GiNaC::dynallocate<GiNaC::mul>(
                GiNaC::epvector{GiNaC::expair(pair.rest.op(0), pair.rest.op(1))}, pair.coeff));
        return sum.op(i);
    }
};

}  // namespace cas::detail

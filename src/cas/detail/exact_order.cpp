#include "cas/detail/exact_order.h"

#include <typeinfo>

#include "cas/detail/stored_parts.h"

namespace cas::detail {

namespace {

using GiNaC::ex;

template <class T>
int three_way(T a, T b) {
    return a < b ? -1 : b < a ? 1 : 0;
}

int compare_numbers(const GiNaC::numeric& a, const GiNaC::numeric& b) {
    const bool exact_a = a.is_crational();
    const bool exact_b = b.is_crational();
    if (exact_a != exact_b)
        return exact_a ? -1 : 1;
    return a.compare(b);
}

}  // namespace

int exact_compare(const ex& a, const ex& b) {
    const GiNaC::basic& x = GiNaC::ex_to<GiNaC::basic>(a);
    const GiNaC::basic& y = GiNaC::ex_to<GiNaC::basic>(b);
    if (&x == &y)
        return 0;
    const unsigned hash_a = a.gethash();
    const unsigned hash_b = b.gethash();
    if (hash_a != hash_b)
        return three_way(hash_a, hash_b);
    // Types by typeid, which costs less than the casts of is_a: this runs at every node.
    const std::type_info& type = typeid(x);
    if (type != typeid(y))
        return type.before(typeid(y)) ? -1 : 1;
    if (type == typeid(GiNaC::numeric))
        return compare_numbers(GiNaC::ex_to<GiNaC::numeric>(a), GiNaC::ex_to<GiNaC::numeric>(b));
    if (type == typeid(GiNaC::add) || type == typeid(GiNaC::mul)) {
        // The stored pairs: the operands GiNaC hands out are rebuilt from them each time.
        const auto& sequence_a = static_cast<const GiNaC::expairseq&>(x);
        const auto& sequence_b = static_cast<const GiNaC::expairseq&>(y);
        const GiNaC::epvector& pairs_a = StoredParts::pairs(sequence_a);
        const GiNaC::epvector& pairs_b = StoredParts::pairs(sequence_b);
        if (pairs_a.size() != pairs_b.size())
            return three_way(pairs_a.size(), pairs_b.size());
        for (std::size_t i = 0; i < pairs_a.size(); ++i) {
            if (const int c = exact_compare(pairs_a[i].rest, pairs_b[i].rest); c != 0)
                return c;
            if (const int c = exact_compare(pairs_a[i].coeff, pairs_b[i].coeff); c != 0)
                return c;
        }
        return exact_compare(StoredParts::number(sequence_a), StoredParts::number(sequence_b));
    }
    // Symbols, constants, functions, powers and the rest: their operands here, then what else
    // they hold (a name, a function's serial, the operator of a relation) by GiNaC's own
    // compare, which looks at the operands again but finds them the same in this order.
    const std::size_t n = a.nops();
    if (n != b.nops())
        return three_way(n, b.nops());
    for (std::size_t i = 0; i < n; ++i) {
        if (const int c = exact_compare(a.op(i), b.op(i)); c != 0)
            return c;
    }
    return x.compare(y);
}

}  // namespace cas::detail

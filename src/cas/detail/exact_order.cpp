#include "cas/detail/exact_order.h"

#include <typeinfo>

#include "cas/detail/stored_parts.h"

namespace cas::detail {

namespace {

using GiNaC::ex;

int three_way(bool less, bool greater) {
    return less ? -1 : greater ? 1 : 0;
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
        return three_way(hash_a<hash_b, hash_a> hash_b);
    const std::type_info& type_a = typeid(x);
    const std::type_info& type_b = typeid(y);
    if (type_a != type_b)
        return type_a.before(type_b) ? -1 : 1;
    if (GiNaC::is_exactly_a<GiNaC::numeric>(a))
        return compare_numbers(GiNaC::ex_to<GiNaC::numeric>(a), GiNaC::ex_to<GiNaC::numeric>(b));
    // Symbols and constants hold no expressions: their own compare() shares nothing.
    if (GiNaC::is_a<GiNaC::symbol>(a) || GiNaC::is_a<GiNaC::constant>(a))
        return x.compare(y);
    if (GiNaC::is_a<GiNaC::function>(a)) {
        const unsigned serial_a = GiNaC::ex_to<GiNaC::function>(a).get_serial();
        const unsigned serial_b = GiNaC::ex_to<GiNaC::function>(b).get_serial();
        if (serial_a != serial_b)
            return three_way(serial_a<serial_b, serial_a> serial_b);
    }
    if (GiNaC::is_a<GiNaC::expairseq>(a)) {
        // The stored pairs: the operands GiNaC hands out are rebuilt from them each time.
        const GiNaC::epvector& pairs_a = StoredParts::pairs(GiNaC::ex_to<GiNaC::expairseq>(a));
        const GiNaC::epvector& pairs_b = StoredParts::pairs(GiNaC::ex_to<GiNaC::expairseq>(b));
        if (pairs_a.size() != pairs_b.size())
            return three_way(pairs_a.size() < pairs_b.size(), pairs_a.size() > pairs_b.size());
        for (std::size_t i = 0; i < pairs_a.size(); ++i) {
            if (const int c = exact_compare(pairs_a[i].rest, pairs_b[i].rest); c != 0)
                return c;
            if (const int c = exact_compare(pairs_a[i].coeff, pairs_b[i].coeff); c != 0)
                return c;
        }
        return exact_compare(StoredParts::number(GiNaC::ex_to<GiNaC::expairseq>(a)),
                             StoredParts::number(GiNaC::ex_to<GiNaC::expairseq>(b)));
    }
    const std::size_t n = a.nops();
    if (n != b.nops())
        return three_way(n<b.nops(), n> b.nops());
    for (std::size_t i = 0; i < n; ++i) {
        if (const int c = exact_compare(a.op(i), b.op(i)); c != 0)
            return c;
    }
    // Same type, same operands: what else they hold (the operator of a relation) GiNaC's own
    // compare tells, and sharing operands that are the same in this order changes nothing.
    return x.compare(y);
}

}  // namespace cas::detail

#include "cas/detail/float_range.h"

#include <string>

namespace cas::detail {

bool overflows_floats(const GiNaC::ex& e) {
    if (GiNaC::is_a<GiNaC::function>(e)) {
        const std::string name = GiNaC::ex_to<GiNaC::function>(e).get_name();
        if (name == "exp" || name == "sinh" || name == "cosh") {
            const GiNaC::ex a = e.op(0).evalf();
            if (GiNaC::is_a<GiNaC::numeric>(a) &&
                GiNaC::abs(GiNaC::ex_to<GiNaC::numeric>(a).real()) >
                    GiNaC::numeric(1'000'000'000)) {
                return true;
            }
        }
    }
    for (const GiNaC::ex& op : e) {
        if (overflows_floats(op)) {
            return true;
        }
    }
    return false;
}

}  // namespace cas::detail

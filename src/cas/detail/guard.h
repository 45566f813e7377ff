#pragma once
// Runs a computation and turns every failure into a CasError with a sentence for the user, so
// that no library's own exception text reaches the windows.
#include <ginac/ginac.h>

#include <new>
#include <stdexcept>

#include "cas/error.h"

namespace cas::detail {

template <typename F>
auto guarded(F&& compute) -> decltype(compute()) {
    try {
        return compute();
    } catch (const CasError&) {
        throw;
    } catch (const GiNaC::pole_error&) {
        throw CasError("the expression is undefined: it divides by zero");
    } catch (const std::bad_alloc&) {
        throw CasError("the expression is too large to compute");
    } catch (const std::exception&) {
        throw CasError("the expression cannot be computed");
    }
}

}  // namespace cas::detail

#pragma once
// Runs a computation and turns every failure into a CasError with a sentence for the user, so
// that no library's own exception text reaches the windows.
#include <ginac/ginac.h>

#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "cas/error.h"

namespace cas::detail {

// `failure` is the sentence for a library fault that has no plainer description ("cannot
// factor x**2 - 1"), or a function that writes it, so that nothing is printed on success.
// Division by zero and exhausted memory have their own sentences.
template <typename Sentence, typename F>
auto guarded(const Sentence& failure, F&& compute) -> decltype(compute()) {
    try {
        return compute();
    } catch (const CasError&) {
        throw;
    } catch (const GiNaC::pole_error&) {
        throw CasError("the expression is undefined: it divides by zero");
    } catch (const std::bad_alloc&) {
        throw CasError("the expression is too large to compute");
    } catch (const std::exception&) {
        if constexpr (std::is_invocable_v<Sentence>) {
            throw CasError(failure());
        } else {
            throw CasError(failure);
        }
    }
}

}  // namespace cas::detail

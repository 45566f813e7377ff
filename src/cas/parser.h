#pragma once
// Expression text to GiNaC expression. Throws CasError with a sentence naming what was found,
// what was expected and where.
#include <ginac/ginac.h>

#include <string_view>

namespace cas {

GiNaC::ex parse(std::string_view text);

}  // namespace cas

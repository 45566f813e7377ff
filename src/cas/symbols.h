#pragma once
// Symbols are shared by name: the same name gives the same GiNaC symbol in every call.
#include <ginac/ginac.h>

#include <string>

namespace cas {

const GiNaC::symbol& symbol_named(const std::string& name);
const GiNaC::symbol& x_symbol();
const GiNaC::symbol& y_symbol();

}  // namespace cas

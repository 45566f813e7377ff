#include "cas/symbols.h"

#include <map>

namespace cas {

const GiNaC::symbol& symbol_named(const std::string& name) {
    // The program is single-threaded; the table lives for the whole run.
    static std::map<std::string, GiNaC::symbol> table;
    auto it = table.find(name);
    if (it == table.end()) {
        it = table.emplace(name, GiNaC::symbol(name)).first;
    }
    return it->second;
}

const GiNaC::symbol& x_symbol() {
    static const GiNaC::symbol& x = symbol_named("x");
    return x;
}

const GiNaC::symbol& y_symbol() {
    static const GiNaC::symbol& y = symbol_named("y");
    return y;
}

}  // namespace cas

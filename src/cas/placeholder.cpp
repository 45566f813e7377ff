// Temporary implementations so that the tree links while the real parser, printer and
// evaluator are written. Each goes when its real module lands.
#include <sstream>

#include "cas/error.h"
#include "cas/evaluate.h"
#include "cas/parser.h"
#include "cas/printer.h"
#include "cas/symbols.h"

namespace cas {

GiNaC::ex parse(std::string_view text) {
    GiNaC::symtab table;
    table["x"] = x_symbol();
    table["y"] = y_symbol();
    GiNaC::parser reader(table);
    try {
        return reader(std::string(text));
    } catch (const std::exception& e) {
        throw CasError(e.what());
    }
}

std::string print(const GiNaC::ex& e) {
    std::ostringstream out;
    out << e;
    return out.str();
}

std::string print_list(const std::vector<GiNaC::ex>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out += (i ? ", " : "") + print(items[i]);
    }
    return out + "]";
}

std::string latex(const GiNaC::ex& e) {
    std::ostringstream out;
    out << GiNaC::latex << e;
    return out.str();
}

std::vector<GiNaC::ex> product_operands(const GiNaC::ex& e) {
    if (!GiNaC::is_a<GiNaC::mul>(e)) return {e};
    return std::vector<GiNaC::ex>(e.begin(), e.end());
}

GiNaC::ex evaluate(const GiNaC::ex& e) { return e.evalf(); }

}  // namespace cas

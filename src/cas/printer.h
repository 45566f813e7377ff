#pragma once
// The printed forms: plain text in the input syntax, and LaTeX for figure titles.
#include <ginac/ginac.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "cas/detail/term_order.h"

namespace cas {

std::string print(const GiNaC::ex& e);
// print as a detail::TextOf, for the sign rules that read a part off its printed text.
const detail::TextOf& print_text_of();
// print(e) for a result shown to the user, which must read back as input: throws CasError when
// the text is longer than the parser accepts (sin(10**100000) has 100,006 characters).
std::string print_result(const GiNaC::ex& e);
// The same check on a printed text of any kind.
std::string shown_text(std::string text);
// "[a, b, c]"
std::string print_list(const std::vector<GiNaC::ex>& items);
// print(e) would certainly be longer than `characters`, judged without printing: half the
// symbols e holds, counted as often as they are met, is a length its text has.
bool certainly_longer_than(const GiNaC::ex& e, std::size_t characters);
// Throws the CasError of print_list when the list would certainly be too long, judged from its
// items without printing them: the symbols they hold, counted as often as they are met.
void check_list_length(const std::vector<GiNaC::ex>& items);
// The same judgement on items as they come: add() throws once those added so far make a list
// too long. The parts of each item are known by their address, so the items must live as
// long as the count.
class ListLength {
  public:
    void add(const GiNaC::ex& item);

  private:
    std::unordered_map<const GiNaC::basic*, double> counted_;
    double symbols_ = 0;
};
// print(item) for each item, with the parts they share printed once.
std::vector<std::string> print_each(const std::vector<GiNaC::ex>& items);
std::string latex(const GiNaC::ex& e);
// The operands of a product in the order the printer shows them; {e} when e is no product.
std::vector<GiNaC::ex> product_operands(const GiNaC::ex& e);

}  // namespace cas

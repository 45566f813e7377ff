#pragma once
#include <QString>
#include <optional>

#include "figure/mathtext/node.h"

namespace figure::mathtext {

// Reads the TeX subset between a pair of dollars into a tree of nodes. Grammar:
//   list     := { item }                  until the end, a closing brace or \right
//   item     := atom { '^' argument | '_' argument }   (at most one of each)
//   atom     := character | '{' list '}' | command
//   argument := '{' list '}' | atom
// Never throws: a formula it cannot read gives no tree and a sentence naming the fault.
class Parser {
  public:
    static std::optional<Node> parse(const QString& formula, QString* error = nullptr);

  private:
    enum class End { text, brace, bracket, right };
    static constexpr int MAX_DEPTH = 48;

    explicit Parser(const QString& formula) : src_(formula) {}

    bool parse_list(Node& list, End end);
    bool attach_script(Node& list, bool superscript);
    bool parse_atom(Node& out);
    bool parse_one(Node& out);
    bool parse_argument(Node& out);
    bool parse_command(Node& out);
    bool parse_delimiter(QString& out);
    bool parse_literal(QString& out, bool keep_spaces);
    QString read_command_name();
    void skip_spaces();
    bool at_end() const { return pos_ >= src_.size(); }
    bool fail(const QString& message);

    const QString& src_;
    int pos_ = 0;
    int depth_ = 0;
    QString error_;
};

}  // namespace figure::mathtext

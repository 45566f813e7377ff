#pragma once
// The inputs of the run, newest first, browsed as a shell browses its history: older() and
// newer() step through them, and the line being typed before the first step comes back at the
// end. Edits to a recalled line are kept while browsing but never change the stored inputs.
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace workspace {

class InputHistory {
  public:
    // Stores `text` without surrounding blanks as the newest input; an empty text is ignored,
    // and an input stored before moves to the front instead of being stored twice. Ends
    // browsing and forgets edits made while browsing.
    void record(const QString& text);

    // The text to show one step further into the past, given the line as it reads now; nothing
    // when there is no older input.
    std::optional<QString> older(const QString& current);
    // One step back towards the present; after the newest input comes the line that was being
    // typed. Nothing when not browsing.
    std::optional<QString> newer(const QString& current);

    // Newest first.
    const std::vector<QString>& entries() const { return entries_; }

  private:
    // The line the user sees at `position`: an edit made there, else the stored input.
    QString shown_at(int position) const;
    void leave(int position, const QString& current);

    std::vector<QString> entries_;
    // -1: the line being typed; k >= 0: entries_[k].
    int position_ = -1;
    QString draft_;
    std::map<int, QString> edits_;
};

}  // namespace workspace

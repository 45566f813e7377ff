/*
 * Moves a cursor through the stored inputs: each step first saves the visible line through
 * leave(), then shifts position_, then reads the new line through shown_at().
 */
#include "workspace/input_history.h"

#include <algorithm>

namespace workspace {

void InputHistory::record(const QString& text) {
    const QString input = text.trimmed();
    position_ = -1;
    draft_.clear();
    // Edits are keyed by index, and the insertion below shifts the indexes.
    edits_.clear();
    if (input.isEmpty())
        return;
    // Erasing first keeps entries_ free of duplicates: recording "a" over {"b", "a"} gives {"a",
    // "b"}.
    std::erase(entries_, input);
    entries_.insert(entries_.begin(), input);
}

QString InputHistory::shown_at(int position) const {
    if (position < 0)
        return draft_;
    const auto edit = edits_.find(position);
    return edit != edits_.end() ? edit->second : entries_[static_cast<std::size_t>(position)];
}

void InputHistory::leave(int position, const QString& current) {
    if (position < 0) {
        draft_ = current;
        return;
    }
    // A line typed back to its stored input loses its edit, so edits_ holds only lines that
    // differ.
    if (current == entries_[static_cast<std::size_t>(position)])
        edits_.erase(position);
    else
        edits_[position] = current;
}

std::optional<QString> InputHistory::older(const QString& current) {
    if (position_ + 1 >= static_cast<int>(entries_.size()))
        return std::nullopt;
    leave(position_, current);
    ++position_;
    return shown_at(position_);
}

std::optional<QString> InputHistory::newer(const QString& current) {
    if (position_ < 0)
        return std::nullopt;
    leave(position_, current);
    --position_;
    return shown_at(position_);
}

}  // namespace workspace

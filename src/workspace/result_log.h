#pragma once
// The entry formats of the result log. Inserted values are escaped for rich text, so typed
// markup shows as typed; line feeds become line breaks and runs of blanks are kept.
#include <QString>

class QTextEdit;

namespace workspace {

enum class EntryKind {
    Result,          // "Result:" {result}
    Solutions,       // "Solutions:" {solutions}
    Error,           // "Error:" {message}; also "No equation entered."
    StepByStep,      // "Step-by-Step Solution:" and the steps, one per line
    StepByStepError  // "Error in step-by-step solution:" {message}
};

// Plain text to rich text that shows it as is: escaped, "\n" to a line break, leading blanks
// and runs of blanks as non-breaking spaces.
QString escape_log_text(const QString& text);

// The rich text of one entry: the coloured label followed by the escaped value.
QString format_entry(EntryKind kind, const QString& value);

// Adds one entry as a new paragraph at the end of the log.
void append_entry(QTextEdit& log, EntryKind kind, const QString& value);

}  // namespace workspace

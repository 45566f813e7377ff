#include "workspace/result_log.h"

#include <QTextEdit>

namespace workspace {

namespace {

QString label_for(EntryKind kind) {
    switch (kind) {
        case EntryKind::Result:
            return QStringLiteral("<span style='color:#6C8CD5'>Result:</span> ");
        case EntryKind::Solutions:
            return QStringLiteral("<span style='color:#6C8CD5'>Solutions:</span> ");
        case EntryKind::Error:
            return QStringLiteral("<span style='color:#FF6B6B'>Error:</span> ");
        case EntryKind::StepByStep:
            // The line feed after the label is shown as a line break like every other one.
            return QStringLiteral("<span style='color:#8EB5FF'>Step-by-Step Solution:</span><br>");
        case EntryKind::StepByStepError:
            return QStringLiteral(
                "<span style='color:#FF6B6B'>Error in step-by-step solution:</span> ");
    }
    return {};
}

}  // namespace

QString escape_log_text(const QString& text) {
    const QString escaped = text.toHtmlEscaped();
    QString out;
    out.reserve(escaped.size() + escaped.size() / 4);
    for (int i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        if (c == QLatin1Char('\n')) {
            out += QLatin1String("<br>");
        } else if (c == QLatin1Char(' ')) {
            // A single blank between two visible characters may stay a breakable blank; any
            // other blank (leading, trailing, or part of a run) would collapse, so it is fixed.
            const bool after_text =
                i > 0 && escaped[i - 1] != QLatin1Char(' ') && escaped[i - 1] != QLatin1Char('\n');
            const bool before_text = i + 1 < escaped.size() && escaped[i + 1] != QLatin1Char(' ') &&
                                     escaped[i + 1] != QLatin1Char('\n');
            out += (after_text && before_text) ? QStringLiteral(" ") : QStringLiteral("&nbsp;");
        } else if (c != QLatin1Char('\r')) {
            out += c;
        }
    }
    return out;
}

QString format_entry(EntryKind kind, const QString& value) {
    return label_for(kind) + escape_log_text(value);
}

void append_entry(QTextEdit& log, EntryKind kind, const QString& value) {
    log.append(format_entry(kind, value));
}

}  // namespace workspace

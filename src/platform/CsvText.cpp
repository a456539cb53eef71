/*
 * Turns comma-separated text into records of fields, one character at a time, switching between a
 * quoted and an unquoted state. The endField and endRecord lambdas move finished text into the
 * record and the output list. The fail lambda reports the line and the reason, then clears every
 * output, so a failed parse never leaves partial records. The three-argument overload calls the
 * detailed one and joins the line and the reason into one message.
 */
#include "platform/CsvText.h"

namespace CsvText {

bool Parse(const QString &text, QList<QStringList> *records, QString *error)
{
    int line = 0;
    QString reason;
    if (Parse(text, records, nullptr, &line, &reason))
        return true;
    if (error)
        *error = QStringLiteral("line %1: %2").arg(line).arg(reason);
    return false;
}

bool Parse(const QString &text, QList<QStringList> *records, QList<int> *lines, int *errorLine, QString *reason)
{
    records->clear();
    if (lines)
        lines->clear();
    QStringList record;
    QString field;
    // any is set by the first character of a record. A blank line leaves it false, so endRecord
    // appends nothing for that line.
    bool quoted = false, wasQuoted = false, any = false;
    int line = 1, quoteLine = 0, recordLine = 0;
    auto fail = [&](const QString &why) {
        if (errorLine)
            *errorLine = line;
        if (reason)
            *reason = why;
        records->clear();
        if (lines)
            lines->clear();
        return false;
    };
    auto endField = [&] {
        record << field;
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        if (any) {
            endField();
            records->append(record);
            if (lines)
                lines->append(recordLine);
        }
        record.clear();
        any = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // A doubled quote inside quotes is one literal quote: "a""b" yields a"b.
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
                // CR LF inside a field: one line break, kept as LF.
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        // The CR of a CR LF is skipped so that the LF ends the record. A lone CR also ends a
        // record.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            continue;
        if (c == u'\n' || c == u'\r') {
            endRecord();
            ++line;
            continue;
        }
        if (!any)
            recordLine = line;
        any = true;
        if (c == u',') {
            endField();
        } else if (c == u'"') {
            // A quote opens a field only at its start, so a"b fails here.
            if (!field.isEmpty() || wasQuoted)
                return fail(QStringLiteral("a quote inside an unquoted field"));
            quoted = true;
            quoteLine = line;
        } else {
            if (wasQuoted)
                return fail(QStringLiteral("text after the closing quote of a field"));
            field += c;
        }
    }
    if (quoted) {
        // The error names the line where the unclosed quote opened, not the last line.
        line = quoteLine;
        return fail(QStringLiteral("a quoted field is never closed"));
    }
    // Keeps a final record that has no line break after it.
    endRecord();
    return true;
}

} // namespace CsvText

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Comma-separated text as RFC 4180 writes it: records of fields separated by
// commas, a field in double quotes may hold commas, quotes (doubled) and line
// breaks. Record ends are LF or CR LF; a blank line holds no record. Line
// breaks inside a quoted field are kept as LF.
namespace CsvText {

// The records, the header line first. False (with a reason naming the line)
// for a quote that is never closed or text after a closing quote.
bool Parse(const QString &text, QList<QStringList> *records, QString *error = nullptr);

// The same, also giving the line each record starts on (lines, when asked)
// and, on failure, the line at fault and the reason apart.
bool Parse(const QString &text, QList<QStringList> *records, QList<int> *lines, int *errorLine, QString *reason);

} // namespace CsvText

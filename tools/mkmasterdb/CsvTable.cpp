/*
 * Reads a CSV file into a CsvTable. read checks that the bytes are UTF-8 and drops a leading
 * byte-order mark. parse splits the text into records with CsvText::Parse, takes the first record
 * as the header, and indexes each header name by its column for column(). Parsing does not check
 * row widths; checkRowWidths does that later, once a caller has accepted the header. Every fault
 * is a BuildError carrying the path and, when known, the line.
 */
#include "CsvTable.h"

#include "BuildError.h"
#include "platform/CsvText.h"

#include <QFile>

namespace {

// Splits the text into records of fields, keeping the starting line of each.
QVector<CsvTable::Record> splitRecords(const QString &path, const QString &text)
{
    QList<QStringList> records;
    QList<int> lines;
    int errorLine = 0;
    QString reason;
    // On failure Parse gives the line and reason, which become the BuildError. The loop below
    // relies on lines holding one entry per record.
    if (!CsvText::Parse(text, &records, &lines, &errorLine, &reason))
        throw BuildError(path, errorLine, reason);
    QVector<CsvTable::Record> out;
    out.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i)
        out.push_back({lines.at(i), records.at(i)});
    return out;
}

} // namespace

CsvTable CsvTable::read(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw BuildError(path, 0, QStringLiteral("cannot be read: %1").arg(f.errorString()));
    const QByteArray bytes = f.readAll();
    QString text = QString::fromUtf8(bytes);
    // fromUtf8 replaces invalid bytes, so re-encoding no longer gives the same bytes, and the file
    // is refused.
    if (text.toUtf8() != bytes)
        throw BuildError(path, 0, QStringLiteral("is not valid UTF-8"));
    // A UTF-8 byte-order mark decodes to U+FEFF. Removing it keeps it out of the first header
    // name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parse(path, text);
}

CsvTable CsvTable::parse(const QString &path, const QString &text)
{
    CsvTable t;
    t.m_path = path;
    QVector<Record> records = splitRecords(path, text);
    if (records.isEmpty())
        throw BuildError(path, 0, QStringLiteral("has no header line"));
    // The first record is the header and the rest are data rows. A file of one line gives a table
    // with no records.
    const Record head = records.takeFirst();
    t.m_header = head.fields;
    for (int i = 0; i < t.m_header.size(); ++i) {
        const QString &name = t.m_header.at(i);
        if (name.isEmpty())
            throw BuildError(path, head.line, QStringLiteral("column %1 of the header has no name").arg(i + 1));
        // Duplicate names are refused because m_index maps each name to exactly one column.
        if (t.m_index.contains(name))
            throw BuildError(path, head.line, QStringLiteral("column \"%1\" appears twice in the header").arg(name));
        t.m_index.insert(name, i);
    }
    t.m_records = records;
    return t;
}

void CsvTable::checkRowWidths() const
{
    for (const Record &r : m_records) {
        if (r.fields.size() != m_header.size())
            throw BuildError(m_path, r.line,
                             QStringLiteral("the row has %1 fields, the header %2")
                                 .arg(r.fields.size()).arg(m_header.size()));
    }
}

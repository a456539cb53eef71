#include "CsvTable.h"

#include "BuildError.h"

#include <QFile>

namespace {

// Splits the text into records of fields, keeping the starting line of each.
QVector<CsvTable::Record> splitRecords(const QString &path, const QString &text)
{
    QVector<CsvTable::Record> out;
    CsvTable::Record cur;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool wasQuoted = false;   // the current field was quoted (only a separator may follow)
    bool any = false;         // the current record has content
    int line = 1;
    int quoteLine = 0;

    auto endField = [&] {
        cur.fields << field;
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        // A blank line carries no record.
        if (any) {
            endField();
            out << cur;
        }
        cur = CsvTable::Record();
        any = false;
    };

    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            continue;
        if (c == u'\n' || c == u'\r') {
            endRecord();
            ++line;
            continue;
        }
        if (!any)
            cur.line = line;
        any = true;
        if (c == u',') {
            endField();
        } else if (c == u'"') {
            if (!field.isEmpty() || wasQuoted)
                throw BuildError(path, line, QStringLiteral("a quote inside an unquoted field"));
            quoted = true;
            quoteLine = line;
        } else {
            if (wasQuoted)
                throw BuildError(path, line, QStringLiteral("text after the closing quote of a field"));
            field += c;
        }
    }
    if (quoted)
        throw BuildError(path, quoteLine, QStringLiteral("a quoted field is never closed"));
    if (any)
        endRecord();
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
    if (text.toUtf8() != bytes)
        throw BuildError(path, 0, QStringLiteral("is not valid UTF-8"));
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
    const Record head = records.takeFirst();
    t.m_header = head.fields;
    for (int i = 0; i < t.m_header.size(); ++i) {
        const QString &name = t.m_header.at(i);
        if (name.isEmpty())
            throw BuildError(path, head.line, QStringLiteral("column %1 of the header has no name").arg(i + 1));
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

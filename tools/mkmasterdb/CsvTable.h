#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// A comma-separated table read whole from a UTF-8 file: a header line of
// column names, then one record per line. Fields may be quoted ("a, b" and
// "" for a quote inside). Throws BuildError with the file and line of the
// first fault.
class CsvTable
{
public:
    struct Record
    {
        int line = 0;          // line of the file where the record starts
        QStringList fields;
    };

    static CsvTable read(const QString &path);
    static CsvTable parse(const QString &path, const QString &text);

    const QString &path() const { return m_path; }
    const QStringList &header() const { return m_header; }
    const QVector<Record> &records() const { return m_records; }
    // Fails on the first record whose field count differs from the header's
    // (called once the header itself is known to be right).
    void checkRowWidths() const;
    // Index of a column by its header name, -1 when the header lacks it.
    int column(const QString &name) const { return m_index.value(name, -1); }

private:
    QString m_path;
    QStringList m_header;
    QHash<QString, int> m_index;
    QVector<Record> m_records;
};

#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

// The rows of the report tables one report reads, copied out of the report
// database in the order they were written, so a template is rendered from
// one consistent state and no connection stays open behind the preview.
class ReportData
{
public:
    struct Table
    {
        QStringList columns;
        std::vector<QVector<QVariant>> rows;  // a null column is an invalid QVariant

        // Column index by name (any letter case, as SQL names go); -1 when absent.
        int column(const QString &name) const;
        void setColumns(const QStringList &names);

    private:
        QHash<QString, int> m_index;
    };

    // Reads every row of the named tables through a read-only connection of
    // its own. Throws Failure when the file cannot be opened or lacks a table.
    static ReportData Read(const QString &databasePath, const QStringList &tables);

    // The table of that name (exact), or null when it was not read.
    const Table *table(const QString &name) const;
    void setTable(const QString &name, Table table);

private:
    QHash<QString, Table> m_tables;
};

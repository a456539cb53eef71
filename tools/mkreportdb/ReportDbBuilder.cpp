#include "ReportDbBuilder.h"

#include "../mkmasterdb/BuildError.h"
#include "../mkmasterdb/CsvTable.h"
#include "../mkmasterdb/SqlScript.h"
#include "GroupedTable.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

namespace {

// The single Qt connection name used during a build; both exit paths of build remove it, so a
// later build can add it again.
const QString kConnection = QStringLiteral("mkreportdb");

struct TableColumn
{
    QString name;
    bool numeric = false;  // INTEGER, REAL or NUMERIC affinity
    int primaryKey = 0;    // place in the primary key, 0 when not part of it
};

// The columns of a table as the schema declared them; empty when there is
// no such table. Numeric affinity follows SQLite's own rules.
QList<TableColumn> tableColumns(QSqlDatabase &db, const QString &table)
{
    QList<TableColumn> out;
    QSqlQuery q(db);
    // pk is the column's 1-based place in the primary key, or 0; a failed query and an unknown
    // table both give an empty list.
    q.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"));
    q.addBindValue(table);
    if (!q.exec())
        return out;
    while (q.next()) {
        // A type containing CHAR, CLOB or TEXT is text, and one containing BLOB or no type at all
        // is not numeric; every other type counts as numeric, so VARCHAR(20) binds as text while
        // DECIMAL(5,2) and INTEGER are parsed.
        const QString type = q.value(1).toString().toUpper();
        const bool text = type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
            || type.contains(QLatin1String("TEXT"));
        const bool blob = type.contains(QLatin1String("BLOB")) || type.isEmpty();
        out << TableColumn{q.value(0).toString(), !text && !blob, q.value(2).toInt()};
    }
    return out;
}

QList<TableColumn> schemaColumns(QSqlDatabase &db, const QString &path, const QString &table)
{
    const QList<TableColumn> columns = tableColumns(db, table);
    if (columns.isEmpty())
        throw BuildError(path, 0, QStringLiteral("the schema has no table \"%1\" for this file").arg(table));
    return columns;
}

// The schema's column of a CSV header's name.
const TableColumn &columnOf(const QString &path, const QString &table, const QList<TableColumn> &columns,
                            const QString &name)
{
    const auto it = std::find_if(columns.cbegin(), columns.cend(), [&](const TableColumn &c) { return c.name == name; });
    if (it == columns.cend())
        throw BuildError(path, 1, QStringLiteral("table %1 has no column \"%2\"").arg(table, name));
    return *it;
}

// Inserts the records into the table; the header names its columns.
void loadRows(QSqlDatabase &db, const QString &path, const QString &table, const QList<TableColumn> &columns,
              const QStringList &header, const QVector<CsvTable::Record> &records)
{
    // Built in header order, so a record's field index i matches its column's numeric flag and
    // placeholder.
    QList<bool> numeric;
    QStringList quoted, marks;
    for (const QString &h : header) {
        numeric << columnOf(path, table, columns, h).numeric;
        quoted << QLatin1Char('"') + h + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    QSqlQuery q(db);
    // One prepared statement serves every record, with each field rebound before each exec; quoted
    // names are read as identifiers even when they are SQL keywords.
    if (!q.prepare(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                       .arg(table, quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))))
        throw BuildError(path, 0, q.lastError().text());
    // The C locale fixes '.' as the decimal point whatever the build machine's locale, and
    // rejecting group separators makes "1,000" an error rather than 1000.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    for (const CsvTable::Record &r : records) {
        for (int i = 0; i < r.fields.size(); ++i) {
            const QString &cell = r.fields.at(i);
            if (cell.isEmpty()) {
                // A null QString variant binds SQL NULL, so an empty cell is NULL in text and
                // numeric columns alike.
                q.bindValue(i, QVariant(QMetaType(QMetaType::QString)));
                continue;
            }
            if (!numeric.at(i)) {
                q.bindValue(i, cell);
                continue;
            }
            bool ok = false;
            const double v = c.toDouble(cell, &ok);
            // Also refuses infinite or NaN results and cells with surrounding spaces such as " 3";
            // "42" or "1e3" are bound as doubles.
            if (!ok || !std::isfinite(v) || cell.trimmed() != cell)
                throw BuildError(path, r.line, QStringLiteral("column %1: \"%2\" is not a number")
                                                   .arg(header.at(i), cell));
            q.bindValue(i, v);
        }
        // A refused insert, such as a duplicate primary key, is reported at the record's own line.
        if (!q.exec())
            throw BuildError(path, r.line, QStringLiteral("the database refused the row: %1").arg(q.lastError().text()));
    }
}

void loadTable(QSqlDatabase &db, const QString &path)
{
    // completeBaseName drops only the last suffix: Static_Expert_Brivo.csv fills
    // Static_Expert_Brivo.
    const QString table = QFileInfo(path).completeBaseName();
    const QList<TableColumn> columns = schemaColumns(db, path, table);
    const CsvTable csv = CsvTable::read(path);
    // The header is checked against the table before the rows' widths.
    for (const QString &h : csv.header())
        columnOf(path, table, columns, h);
    csv.checkRowWidths();
    loadRows(db, path, table, columns, csv.header(), csv.records());
}

// A grouped source (<Table>.grouped.csv), expanded over the animal and stage
// pairs along the table's primary key.
void loadGroupedTable(QSqlDatabase &db, const QString &path, const QList<GroupedTable::Pair> &pairs)
{
    // baseName drops everything from the first dot, so Foo.grouped.csv fills table Foo.
    const QString table = QFileInfo(path).baseName();
    const QList<TableColumn> columns = schemaColumns(db, path, table);
    // Key columns sorted by their pk place, so PRIMARY KEY (LanguageID, AnimalID, StageID) gives
    // that order whatever the table's column order.
    QList<TableColumn> key;
    for (const TableColumn &c : columns)
        if (c.primaryKey > 0)
            key << c;
    std::sort(key.begin(), key.end(), [](const TableColumn &a, const TableColumn &b) { return a.primaryKey < b.primaryKey; });
    QStringList keyColumns;
    for (const TableColumn &c : key)
        keyColumns << c.name;
    const CsvTable csv = CsvTable::read(path);
    // The header is checked against the table before the groups are expanded.
    for (const QString &h : csv.header())
        columnOf(path, table, columns, h);
    // Expanded rows keep the header's column order and their source lines, so loadRows binds and
    // reports them like a plain file's rows.
    loadRows(db, path, table, columns, csv.header(), GroupedTable::expand(csv, keyColumns, pairs));
}

} // namespace

void ReportDbBuilder::build(const QString &schema, const QStringList &csvFiles, const QString &target,
                            const QStringList &groupedFiles, const QString &pairsFile)
{
    const QStringList statements = SqlScript::statements(schema);
    if (!groupedFiles.isEmpty() && pairsFile.isEmpty())
        throw BuildError(groupedFiles.first(), 0, QStringLiteral("a grouped table needs the requirement table (--pairs)"));
    // The requirement table is read only when a grouped source needs it, and before the side file
    // exists, so a bad pairs file fails with nothing to clean up.
    const QList<GroupedTable::Pair> pairs = groupedFiles.isEmpty() ? QList<GroupedTable::Pair>()
                                                                   : GroupedTable::readPairs(pairsFile);
    QDir().mkpath(QFileInfo(target).absolutePath());
    const QString part = target + QStringLiteral(".part");
    // A stale side file from an interrupted build would already hold the schema's tables, so it is
    // removed first.
    QFile::remove(part);
    try {
        {
            // Every QSqlDatabase and QSqlQuery using the connection must be gone before
            // removeDatabase, hence this scope and the reset of db to a default handle.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
            db.setDatabaseName(part);
            try {
                if (!db.open())
                    throw BuildError(part, 0, QStringLiteral("cannot be created: %1").arg(db.lastError().text()));
                for (const QString &s : statements) {
                    QSqlQuery q(db);
                    if (!q.exec(s))
                        throw BuildError(schema, 0,
                                         QStringLiteral("statement failed: %1\n%2").arg(q.lastError().text(), s));
                }
                {
                    QSqlQuery v(db);
                    // The schema must set a positive user_version; left at 0, the build stops.
                    if (!v.exec(QStringLiteral("PRAGMA user_version")) || !v.next() || v.value(0).toInt() <= 0)
                        throw BuildError(schema, 0,
                                         QStringLiteral("sets no version (PRAGMA user_version = N, N > 0)"));
                }
                // One transaction around all loads gives a single commit rather than one per row.
                if (!db.transaction())
                    throw BuildError(part, 0, db.lastError().text());
                for (const QString &csv : csvFiles)
                    loadTable(db, csv);
                for (const QString &csv : groupedFiles)
                    loadGroupedTable(db, csv, pairs);
                if (!db.commit())
                    throw BuildError(part, 0, QStringLiteral("commit failed: %1").arg(db.lastError().text()));
                db.close();
            } catch (...) {
                // Closing and dropping the connection before rethrowing lets the outer handler
                // delete the side file.
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(kConnection);
                throw;
            }
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(kConnection);
        }
        // QFile::rename does not overwrite an existing file, so the old target is removed first.
        QFile::remove(target);
        if (!QFile::rename(part, target))
            throw BuildError(target, 0, QStringLiteral("cannot be written"));
    } catch (...) {
        // Any failure, including a failed rename, deletes the side file before the error reaches
        // the caller.
        QFile::remove(part);
        throw;
    }
}

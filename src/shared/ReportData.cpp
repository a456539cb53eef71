/*
 * Copies the named tables of a report database into memory. Read opens a private read-only SQLite
 * connection under a fresh name, checks each table name against sqlite_master, reads its rows in
 * rowid order into a Table, and stores each Table under the name as requested. The connection is
 * closed and removed both on success and before a Failure is rethrown.
 */
#include "shared/ReportData.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include "platform/Failure.h"
#include "shared/ReportTexts.h"

namespace {

const QString kSource = QStringLiteral("SQLite");

// The driver's own text is left out: it is in no language of the program's.
Failure dbFailure(ReportTexts::Id text, const QString &what)
{
    return Failure(qint32(0x80004005), ReportTexts::Get(text).arg(what), kSource);
}

} // namespace

// Names are stored lower-cased by setColumns, so "FeedID" and "feedid" find the same column.
int ReportData::Table::column(const QString &name) const { return m_index.value(name.toLower(), -1); }

void ReportData::Table::setColumns(const QStringList &names)
{
    columns = names;
    // Cleared so a second call leaves no stale names; of two names differing only in case, the
    // later index wins.
    m_index.clear();
    for (int i = 0; i < names.size(); ++i)
        m_index.insert(names.at(i).toLower(), i);
}

ReportData ReportData::Read(const QString &databasePath, const QStringList &tables)
{
    if (!QFileInfo(databasePath).isFile())
        throw dbFailure(ReportTexts::DatabaseNotFound, databasePath);
    ReportData out;
    // A unique connection name keeps reads from ever sharing or replacing another connection.
    const QString name = QStringLiteral("ruvanta_report_") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        // The busy timeout (5000 ms) waits out a writer's lock instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
        try {
            if (!db.open())
                throw dbFailure(ReportTexts::DatabaseNotRead, databasePath);
            for (const QString &t : tables) {
                // A table name is never put into SQL unchecked: it must be one
                // of the database's own tables, and is quoted.
                QSqlQuery known(db);
                known.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"));
                known.addBindValue(t);
                if (!known.exec())
                    throw dbFailure(ReportTexts::DatabaseNotRead, databasePath);
                if (!known.next())
                    throw Failure(qint32(0x80040E37), ReportTexts::Get(ReportTexts::TableMissing).arg(t), kSource);
                QSqlQuery q(db);
                q.setForwardOnly(true);
                // The quoted name is the one sqlite_master returned, not the caller's text.
                if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(known.value(0).toString())))
                    throw dbFailure(ReportTexts::TableNotRead, t);
                Table table;
                const QSqlRecord rec = q.record();
                QStringList cols;
                for (int i = 0; i < rec.count(); ++i)
                    cols << rec.fieldName(i);
                table.setColumns(cols);
                while (q.next()) {
                    QVector<QVariant> row(rec.count());
                    for (int i = 0; i < rec.count(); ++i) {
                        const QVariant v = q.value(i);
                        row[i] = v.isNull() ? QVariant() : v;
                    }
                    table.rows.push_back(std::move(row));
                }
                // A table listed twice is read twice, and the second read replaces the first.
                out.setTable(t, std::move(table));
            }
        } catch (...) {
            // Every handle must be gone before removeDatabase, or the connection is still in use;
            // the inner scope does the same on success.
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

const ReportData::Table *ReportData::table(const QString &name) const
{
    const auto it = m_tables.constFind(name);
    // The pointer stays valid only until the next setTable.
    return it == m_tables.cend() ? nullptr : &*it;
}

void ReportData::setTable(const QString &name, Table table) { m_tables.insert(name, std::move(table)); }

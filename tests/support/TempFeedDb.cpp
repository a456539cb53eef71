/*
 * Copies the master database into a temporary folder and points the program's database setting at
 * the copy for the object's lifetime. When the copy succeeded, the destructor puts the former
 * setting back. A test's queries go through SideConnection, which opens a uniquely named SQLite
 * connection to the copy for one call and removes it afterwards, so the program's own connections
 * are not used. exec, scalar, rows and feedIdByName all build on its run, which throws
 * std::runtime_error when a statement cannot be prepared or executed.
 */
#include "support/TempFeedDb.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

#include "foundation/clsGlobal.h"
#include "support/TestEnv.h"

namespace ruvtest {

namespace {

// Opens a side connection for one call and removes it afterwards.
class SideConnection
{
public:
    explicit SideConnection(const QString &path)
    {
        // QSqlDatabase keeps connections by name, and the atomic counter keeps each name unique
        // even when several side connections exist at once.
        static QAtomicInt counter;
        m_name = QStringLiteral("TempFeedDb_side_%1").arg(counter.fetchAndAddRelaxed(1));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        if (!db.open())
            throw std::runtime_error(("TempFeedDb: cannot open " + path + ": " + db.lastError().text())
                                         .toStdString());
    }
    // The inner block ends the local QSqlDatabase handle before removeDatabase, which otherwise
    // warns that the connection is still in use.
    ~SideConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Values are bound by position, in list order, to the ? placeholders.
    QSqlQuery run(const QString &sql, const QVariantList &params) const
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        if (!q.prepare(sql))
            throw std::runtime_error(("TempFeedDb: " + sql + ": " + q.lastError().text()).toStdString());
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec())
            throw std::runtime_error(("TempFeedDb: " + sql + ": " + q.lastError().text()).toStdString());
        // The returned query holds a handle to this connection; callers declare it after the
        // SideConnection, so it is destroyed first.
        return q;
    }

private:
    QString m_name;
};

} // namespace

QString TempFeedDb::masterPath()
{
    return TestEnv::appDir() + QStringLiteral("/DB/Sheep.mdb");
}

TempFeedDb::TempFeedDb()
{
    // A failed setup leaves m_valid false and the database setting unchanged, so the destructor
    // also leaves the setting alone.
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("Feeds.rvd"));
    // QFile::copy does not overwrite an existing file; the temporary folder is new, so the target
    // does not exist yet.
    if (!QFile::copy(masterPath(), m_path)) {
        m_error = QStringLiteral("cannot copy the master database %1").arg(masterPath());
        return;
    }
    // The master is installed read-only; the copy must be writable.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    // The current setting is read before it is replaced, so the destructor can restore it.
    clsGlobal g;
    m_previous = g.DatabasePathAndName();
    g.setDatabasePathAndName(m_path);
    m_valid = true;
}

TempFeedDb::~TempFeedDb()
{
    if (m_valid) {
        clsGlobal g;
        g.setDatabasePathAndName(m_previous);
    }
}

void TempFeedDb::exec(const QString &sql, const QVariantList &params) const
{
    SideConnection c(m_path);
    c.run(sql, params);
}

QVariant TempFeedDb::scalar(const QString &sql, const QVariantList &params) const
{
    SideConnection c(m_path);
    QSqlQuery q = c.run(sql, params);
    // Only the first row's first column is read; any further rows are ignored.
    return q.next() ? q.value(0) : QVariant();
}

qint32 TempFeedDb::feedIdByName(const QString &englishName) const
{
    const QList<QVariantList> found =
        rows(QStringLiteral("SELECT FeedID FROM tbFeedDescNRC WHERE LanguageID = 'English' AND \"Desc\" = ?"),
             {englishName});
    // Zero matches and duplicates both throw; two feeds sharing an English name report 2.
    if (found.size() != 1)
        throw std::runtime_error(QStringLiteral("TempFeedDb: %1 feeds named \"%2\" in the feed database (one expected)")
                                     .arg(found.size())
                                     .arg(englishName)
                                     .toStdString());
    return found.front().front().toInt();
}

QList<QVariantList> TempFeedDb::rows(const QString &sql, const QVariantList &params) const
{
    SideConnection c(m_path);
    QSqlQuery q = c.run(sql, params);
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        // Each row holds every column of the result, in select order.
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        out << row;
    }
    return out;
}

} // namespace ruvtest

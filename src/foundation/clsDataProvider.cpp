/*
 * Runs statements and queries on one named Qt SQL SQLite connection per provider, opened when
 * first needed. The trapped public members call ensureConnected, which registers the connection
 * and calls Connect; they then report any failure through their ErrorTrap and return a neutral
 * result. The OrThrow members need a connection that is already open and let Failure reach the
 * caller. Every statement passes through JetToSqlite, and fill copies a query's rows into
 * RowSet::Data, naming this connection only for attached sets.
 */
#include "foundation/clsDataProvider.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>
#include <sqlite3.h>

#include "foundation/ErrorTrap.h"
#include "foundation/RowSetData.h"
#include "foundation/clsGlobal.h"

namespace {

const QString Module = QStringLiteral("clsDataProvider");
const QString Provider = QStringLiteral("SQLite");

// Each provider gets its own connection name: the first is "ruvanta_dp_1", the next
// "ruvanta_dp_2". The atomic counter keeps the names distinct across threads.
QString newConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("ruvanta_dp_%1").arg(++counter);
}

// The native code is used when it parses as a nonzero integer; an empty, non-numeric or zero code
// falls back to one fixed code. The driver's own text is preferred over Qt's combined text.
Failure dbFailure(const QSqlError &e)
{
    bool ok = false;
    qint32 code = e.nativeErrorCode().toInt(&ok);
    if (!ok || code == 0)
        code = qint32(0x80004005);
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return Failure(code, text, Provider);
}

// A #date# literal of the Jet dialect as SQLite text.
QString dateLiteral(const QString &inner)
{
    // The formats are tried in order, so a literal with a time matches before the date-only form,
    // and each result is written as quoted text in one fixed layout. Inner text that matches no
    // format comes back unchanged, with its # marks.
    static const QStringList formats = {QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy"),
                                        QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-dd")};
    for (const QString &f : formats) {
        const QDateTime dt = QDateTime::fromString(inner.trimmed(), f);
        if (dt.isValid())
            return QLatin1Char('\'') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
    }
    return QLatin1Char('#') + inner + QLatin1Char('#');
}

// Whether the connection is inside a transaction. SQLite ends a transaction
// by itself when a statement fails on a full disk or database: a rollback
// then has nothing left to undo.
bool transactionOpen(const QSqlDatabase &db)
{
    // The handle holds a raw sqlite3 pointer only for the SQLite driver; any other driver, or a
    // null pointer, counts as still being in a transaction. SQLite's autocommit flag is zero
    // exactly while a transaction is active.
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return true;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    return !connection || sqlite3_get_autocommit(connection) == 0;
}

} // namespace

// The Jet forms the program's statements use, in SQLite's dialect: "DELETE t.*
// FROM t" and #date# literals (outside quoted text).
QString JetToSqlite(const QString &sql)
{
    // The pattern is anchored at the start and accepts a bracketed or bare table name, so "DELETE
    // t.* FROM t WHERE x = ?" becomes "DELETE FROM t WHERE x = ?".
    static const QRegularExpression del(QStringLiteral("^\\s*DELETE\\s+\\[?\\w+\\]?\\.\\*\\s+FROM\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString s = sql;
    s.replace(del, QStringLiteral("DELETE FROM"));
    if (!s.contains(QLatin1Char('#')))
        return s;
    QString out;
    bool quoted = false;
    // Each single quote flips the quoted state, so a doubled quote inside text leaves the state
    // unchanged and a # there is copied as it is. Outside quotes, the text up to the next # goes
    // to dateLiteral and scanning resumes after it; a # with no partner copies the rest of the
    // statement unchanged.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            out += c;
        } else if (c == QLatin1Char('#') && !quoted) {
            const qsizetype end = s.indexOf(QLatin1Char('#'), i + 1);
            if (end < 0) {
                out += s.mid(i);
                break;
            }
            out += dateLiteral(s.mid(i + 1, end - i - 1));
            i = end;
        } else {
            out += c;
        }
    }
    return out;
}

clsDataProvider::clsDataProvider() : m_connectionName(newConnectionName()) {}

clsDataProvider::~clsDataProvider()
{
    ErrorTrap trap(Module, QStringLiteral("Class_Terminate"));
    // The last attached row set goes with the connection; a detached one
    // belongs to its holder and stays readable.
    trap.step([&] {
        if (m_current && m_current.IsOpen() && !m_current.Detached())
            m_current.Close();
        m_current = RowSet();
    });
    trap.step([&] { DiscardCNX(); });
    // DiscardCNX removes only an open connection, so a connection that was registered but never
    // opened, or whose open failed, is removed here.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool clsDataProvider::hasConnection() const { return QSqlDatabase::contains(m_connectionName); }

bool clsDataProvider::IsConnected() const
{
    return hasConnection() && QSqlDatabase::database(m_connectionName, false).isOpen();
}

// Connect reports a file that does not open by itself, so a false return here needs no further
// report.
bool clsDataProvider::ensureConnected()
{
    if (!hasConnection())
        QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!IsConnected())
        Connect();
    return IsConnected();
}

void clsDataProvider::setDatabasePathAndName(const QString &path)
{
    ErrorTrap trap(Module, QStringLiteral("DatabasePathAndName[PropertyLet]"));
    trap.step([&] { m_path = path; });
}

bool clsDataProvider::Connect()
{
    // Each stage is its own trap step, and a step returning false ends Connect with false, so
    // later stages never run on the state a failed one left.
    ErrorTrap trap(Module, QStringLiteral("Connect"));
    bool result = false;
    if (!trap.step([&] {
            if (m_path.isEmpty())
                m_path = clsGlobal().DatabasePathAndName();
        }))
        return result;
    if (!trap.step([&] {
            if (!hasConnection())
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        }))
        return result;
    // An open connection cannot be reconfigured, so a second Connect on it is a failure. The busy
    // timeout makes SQLite wait up to 5000 milliseconds for another connection's lock.
    if (!trap.step([&] {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                throw Failure(3705, QStringLiteral("Operation is not allowed when the object is open."), Provider);
            db.setDatabaseName(m_path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        }))
        return result;
    if (!trap.step([&] {
            // A database file is opened, never created here.
            const QFileInfo fi(m_path);
            if (m_path.isEmpty() || !fi.exists() || !fi.isFile())
                throw Failure(qint32(0x80004005), QStringLiteral("Could not find file '%1'.").arg(m_path), Provider);
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (!db.open())
                throw dbFailure(db.lastError());
            // SQLite opens any existing file without reading it, so this first read of the schema
            // is what rejects a file that is not a database. The probe is released before closing
            // so no active query holds the connection, and closing it lets a later Connect
            // configure it again.
            QSqlQuery probe(db);
            if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
                const Failure f = dbFailure(probe.lastError());
                probe = QSqlQuery();
                db.close();
                throw Failure(f.number,
                              QStringLiteral("'%1' is not a Ruvanta database: %2").arg(m_path, f.description), Provider);
            }
        }))
        return result;
    bool open = true;  // on Ignore the governed step runs as if the test held
    if (!trap.step([&] { open = QSqlDatabase::database(m_connectionName, false).isOpen(); }))
        return result;
    if (open)
        result = true;
    return result;
}

void clsDataProvider::DiscardCNX()
{
    ErrorTrap trap(Module, QStringLiteral("DiscardCNX"));
    trap.step([&] {
        if (!IsConnected())
            return;
        {
            // This copy lives only inside its block, so it is gone before removeDatabase runs,
            // which otherwise warns that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
        // A transaction does not outlive its connection.
        m_inTransaction = false;
        m_committed = false;
    });
}

qint32 clsDataProvider::TransBegin()
{
    ErrorTrap trap(Module, QStringLiteral("TransBegin"));
    // The level stays 0, and both flags keep their earlier values, when the connection does not
    // open or BEGIN fails.
    qint32 level = 0;
    bool connected = false;
    if (!trap.step([&] { connected = ensureConnected(); }) || !connected)
        return level;
    trap.step([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.transaction())
            throw dbFailure(db.lastError());
        level = 1;
        m_inTransaction = true;
        m_committed = false;
    });
    return level;
}

void clsDataProvider::TransCommit()
{
    ErrorTrap trap(Module, QStringLiteral("TransCommit"));
    // m_inTransaction stays true after a commit; m_committed is what tells TransRollback there is
    // nothing left to undo.
    trap.step([&] {
        if (!m_inTransaction)
            return;
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.commit())
            throw dbFailure(db.lastError());  // not committed: a rollback still undoes it
        m_committed = true;
    });
}

void clsDataProvider::TransRollback()
{
    ErrorTrap trap(Module, QStringLiteral("TransRollback"));
    trap.step([&] {
        if (m_inTransaction && !m_committed && IsConnected()) {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            // transactionOpen skips the rollback when SQLite has already ended the transaction by
            // itself, so that case is not reported as a failure.
            if (transactionOpen(db) && !db.rollback())
                throw dbFailure(db.lastError());
        }
    });
    // The flags are cleared outside the trap, so both reset even when the rollback fails.
    m_inTransaction = false;
    m_committed = false;
}

void clsDataProvider::QryExecute(const QString &sQry, const QVariantList &params)
{
    ErrorTrap trap(Module, QStringLiteral("QryExecute"));
    bool connected = false;
    if (!trap.step([&] { connected = ensureConnected(); }) || !connected)
        return;
    trap.step([&] { execute(sQry, params); });
}

void clsDataProvider::QryExecuteOrThrow(const QString &sQry, const QVariantList &params)
{
    requireOpen();
    execute(sQry, params);
}

void clsDataProvider::requireOpen() const
{
    if (!IsConnected())
        throw Failure(FailureCode::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                      Provider);
}

void clsDataProvider::execute(const QString &sQry, const QVariantList &params)
{
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    if (!q.prepare(JetToSqlite(sQry)))
        throw dbFailure(q.lastError());
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw dbFailure(q.lastError());
}

RowSet clsDataProvider::GetRecordset(const QString &sQry, qint16 iCursorType, bool bDisconnectResultsetFromDB,
                                     const QVariantList &params)
{
    Q_UNUSED(iCursorType);  // every set is a static client-side copy, whatever type is asked for
    ErrorTrap trap(Module, QStringLiteral("GetRecordset"));
    auto data = std::make_shared<RowSet::Data>();
    data->sql = sQry;
    RowSet rs(data);
    // m_current is set before connecting, so the destructor sees the newest set even when this
    // query fails. In that case the caller gets a null RowSet while m_current keeps the unopened
    // data.
    m_current = rs;
    bool connected = false;
    if (!trap.step([&] { connected = ensureConnected(); }) || !connected)
        return RowSet();
    if (!trap.step([&] { fill(*data, params, bDisconnectResultsetFromDB); }))
        return RowSet();
    return rs;
}

RowSet clsDataProvider::GetRecordsetOrThrow(const QString &sQry, bool bDisconnectResultsetFromDB,
                                            const QVariantList &params)
{
    requireOpen();
    auto data = std::make_shared<RowSet::Data>();
    data->sql = sQry;
    RowSet rs(data);
    m_current = rs;
    fill(*data, params, bDisconnectResultsetFromDB);
    return rs;
}

void clsDataProvider::fill(RowSet::Data &data, const QVariantList &params, bool disconnect)
{
    QSqlQuery q(QSqlDatabase::database(m_connectionName, false));
    q.setForwardOnly(true);
    if (!q.prepare(JetToSqlite(data.sql)))
        throw dbFailure(q.lastError());
    for (const QVariant &v : params)
        q.addBindValue(v);
    if (!q.exec())
        throw dbFailure(q.lastError());
    const QSqlRecord rec = q.record();
    QStringList names;
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    data.setFields(names);
    data.rows.clear();
    while (q.next()) {
        RowSet::Data::Row r;
        r.values.resize(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            const QVariant v = q.value(i);
            // Any typed null from the driver is stored as an invalid QVariant, the form that
            // RowSet's null readers test for.
            r.values[i] = v.isNull() ? QVariant() : v;
        }
        // Each row starts Unchanged, with original holding the loaded values and no column marked
        // as touched.
        r.original = r.values;
        r.touched = QVector<bool>(rec.count(), false);
        data.rows.push_back(std::move(r));
    }
    // next() also returns false when a step fails, so the error is checked after the loop to tell
    // a failed read from the end of the rows.
    if (q.lastError().isValid())
        throw dbFailure(q.lastError());
    // After showAll, position 0 is the first row. With no rows, 'visible' is empty, so 0 equals
    // its size and the set opens at EOF.
    data.showAll();
    data.pos = 0;
    data.detached = disconnect;
    data.connectionName = disconnect ? QString() : m_connectionName;
    data.open = true;
}

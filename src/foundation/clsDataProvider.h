#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include "foundation/RowSet.h"

// One connection to one database file (SQLite through Qt SQL), opened on the
// first operation that needs it. By default the user's feed database
// (clsGlobal::DatabasePathAndName); set setDatabasePathAndName first for
// another file. Every instance has its own connection name. Create one per
// unit of work, run statements and queries, then DiscardCNX and let it go.
//
// Every value goes into SQL as a bound parameter ('?' placeholders, values in
// 'params'); never build a value into the SQL text. The Jet forms
// "DELETE t.* FROM t" and #date# literals are accepted.
//
// Every member traps its own failures and reports them as module
// "clsDataProvider" with its own name (Abort / Retry / Ignore); none throws.
// A file that does not open is reported once, by Connect: the statement,
// query or transaction that needed it then runs nothing.
class clsDataProvider
{
public:
    static constexpr qint16 adOpenForwardOnly = 0;
    static constexpr qint16 adOpenStatic = 3;

    clsDataProvider();
    ~clsDataProvider();
    clsDataProvider(const clsDataProvider &) = delete;
    clsDataProvider &operator=(const clsDataProvider &) = delete;

    // Closes and releases the connection when it is open.
    void DiscardCNX();
    // Connects if needed and begins a transaction; returns its level (1).
    qint32 TransBegin();
    // Commits when a transaction has begun.
    void TransCommit();
    // Rolls back a begun, uncommitted transaction; clears both flags always.
    void TransRollback();
    // Connects if needed and runs an action statement.
    void QryExecute(const QString &sQry, const QVariantList &params = {});
    // Connects if needed and returns the query's rows; detached sets stay
    // readable after DiscardCNX. Returns no row set (isNull) when the query
    // fails and the user leaves the operation.
    RowSet GetRecordset(const QString &sQry, qint16 iCursorType, bool bDisconnectResultsetFromDB,
                        const QVariantList &params = {});
    // As QryExecute and GetRecordset on an open connection, but a failure is
    // thrown (Failure) to the caller instead of being reported here: for a
    // unit of work that undoes itself as a whole and reports its failure once.
    void QryExecuteOrThrow(const QString &sQry, const QVariantList &params = {});
    RowSet GetRecordsetOrThrow(const QString &sQry, bool bDisconnectResultsetFromDB, const QVariantList &params = {});
    // Opens the connection on the database path; true when it is open. A
    // missing file is a failure (it is never created here).
    bool Connect();
    // The file the next Connect opens.
    void setDatabasePathAndName(const QString &path);

    // State, for callers and tests.
    bool IsConnected() const;
    bool InTransaction() const { return m_inTransaction; }
    bool Committed() const { return m_committed; }
    QString ConnectionName() const { return m_connectionName; }
    QString DatabasePath() const { return m_path; }

private:
    // Connects when not connected; false (the failure already reported by
    // Connect) when the connection is still not open.
    bool ensureConnected();
    // Throws (Failure) when the connection is not open.
    void requireOpen() const;
    void execute(const QString &sQry, const QVariantList &params);
    // Runs the query into 'data'; a disconnected set keeps no tie to the connection.
    void fill(RowSet::Data &data, const QVariantList &params, bool disconnect);
    bool hasConnection() const;

    QString m_connectionName;
    QString m_path;
    bool m_inTransaction = false;
    bool m_committed = false;
    RowSet m_current;
};

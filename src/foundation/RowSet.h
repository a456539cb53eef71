#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

#include "platform/Failure.h"
#include "platform/Optional.h"

// A result set handed out by clsDataProvider: its rows are copied out of the
// database when it is opened, so it stays readable once detached from the
// connection. Copies of a RowSet share one set (as references to one
// recordset object do). Fields are read by column name; a null column reads
// as an invalid QVariant and IsNull() is true.
//
// A set opened attached (not detached) accepts changed and added rows, which
// UpdateBatch() writes to the first table of the query's FROM clause through
// the provider's connection (inside its open transaction): only the columns
// of that table are written; an added row gets its new key back in the set.
//
// Misuse throws Failure (closed set 3704, no current row 3021, unknown field
// 3265, writing a detached set 3251), which the caller's trap reports.
class RowSet
{
public:
    RowSet() = default;  // no row set (a failed GetRecordset)

    bool isNull() const { return !d; }
    explicit operator bool() const { return bool(d); }

    // 1 open, 0 closed (or no row set).
    int State() const;
    bool IsOpen() const { return State() == 1; }
    void Close();

    // Position among the visible rows (a filter hides the others).
    bool Eof() const;
    bool Bof() const;
    int RecordCount() const;
    int AbsolutePosition() const;  // 0-based; -1 at BOF/EOF
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    QStringList FieldNames() const;
    bool HasField(const QString &name) const;

    // The current row's field.
    QVariant Value(const QString &field) const;
    bool IsNull(const QString &field) const;
    QString Text(const QString &field) const;      // null gives empty text
    OptDouble Number(const QString &field) const;  // null gives absent
    qint64 Integer(const QString &field) const;    // null gives 0

    // Changes the current row (kept in the set until UpdateBatch).
    void SetValue(const QString &field, const QVariant &value);
    // Sets a text: a null or empty text is stored as the empty text, never
    // as a database null.
    void SetText(const QString &field, const QString &text);
    // Adds an empty row at the end and makes it current.
    void AddNew();
    // Writes every pending change and added row; the set keeps them as written.
    void UpdateBatch();
    // Drops pending changes and added rows.
    void CancelBatch();

    // Shows only rows whose field equals the value (text compared exactly);
    // moves to the first of them.
    void Filter(const QString &field, const QVariant &value);
    void ClearFilter();

    // Whether the set is detached from its connection.
    bool Detached() const;

    struct Data;
    explicit RowSet(std::shared_ptr<Data> data) : d(std::move(data)) {}
    const std::shared_ptr<Data> &data() const { return d; }

private:
    std::shared_ptr<Data> d;
};

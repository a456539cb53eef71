/*
 * Holds a query's rows in memory behind a shared Data record, with a cursor over a list of visible
 * row indexes. Filtering therefore hides rows without dropping them, and positions count within
 * the visible list. Reads and edits need an open row set and a current row, and throw Failure
 * otherwise. Each row keeps its original values, per-column touched flags and a status.
 * CancelBatch rolls edits back, while UpdateBatch writes changed rows through the named Qt SQL
 * connection to the first table after FROM in the stored SQL, then marks them unchanged.
 */
#include "foundation/RowSet.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "foundation/RowSetData.h"
#include "platform/Failure.h"
#include "platform/VbFormat.h"

void RowSet::Data::setFields(const QStringList &names)
{
    // Lookups are case-insensitive and the first of duplicate names wins: fields "ID" and "id" map
    // "id" to column 0.
    fields = names;
    index.clear();
    for (int i = 0; i < names.size(); ++i)
        if (!index.contains(names[i].toLower()))
            index.insert(names[i].toLower(), i);
}

void RowSet::Data::showAll()
{
    // Visible becomes 0..n-1, which undoes any filter.
    visible.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        visible[i] = int(i);
}

namespace {
Failure closedFailure()
{
    return Failure(FailureCode::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}
Failure noRowFailure()
{
    return Failure(FailureCode::NoCurrentRecord,
                   QStringLiteral("Either BOF or EOF is True, or the current record has been deleted."));
}
Failure dbFailure(const QSqlError &e)
{
    bool ok = false;
    qint32 code = e.nativeErrorCode().toInt(&ok);
    // A non-numeric or zero native code is replaced by a fixed nonzero code so the failure always
    // carries a number.
    if (!ok || code == 0)
        code = qint32(0x80004005);
    QString text = e.databaseText();
    if (text.isEmpty())
        text = e.text();
    return Failure(code, text, QStringLiteral("SQLite"));
}
} // namespace

int RowSet::State() const { return d && d->open ? 1 : 0; }

void RowSet::Close()
{
    if (!d || !d->open)
        throw closedFailure();
    d->open = false;
}

// Every access goes through this check, so a closed or never-opened row set throws instead of
// reading old rows.
static RowSet::Data &need(const std::shared_ptr<RowSet::Data> &d)
{
    if (!d || !d->open)
        throw closedFailure();
    return *d;
}

bool RowSet::Eof() const
{
    const Data &x = need(d);
    // An empty visible list is both Eof and Bof; otherwise Eof means the cursor is past the last
    // visible row.
    return x.visible.empty() || x.pos >= int(x.visible.size());
}
bool RowSet::Bof() const
{
    const Data &x = need(d);
    return x.visible.empty() || x.pos < 0;
}
int RowSet::RecordCount() const { return int(need(d).visible.size()); }
int RowSet::AbsolutePosition() const
{
    const Data &x = need(d);
    // Gives -1 at Bof or Eof, otherwise the 0-based position within the visible rows.
    return (x.pos < 0 || x.pos >= int(x.visible.size())) ? -1 : x.pos;
}
void RowSet::MoveFirst() { need(d).pos = 0; }
void RowSet::MoveLast()
{
    Data &x = need(d);
    // With no visible rows the cursor stays at 0, which Eof still reports as the end.
    x.pos = int(x.visible.size()) - 1;
    if (x.visible.empty())
        x.pos = 0;
}
void RowSet::MoveNext()
{
    if (Eof())
        throw noRowFailure();
    // MoveNext from the last row is allowed and lands on Eof; only the next call throws.
    ++d->pos;
}
void RowSet::MovePrevious()
{
    if (Bof())
        throw noRowFailure();
    --d->pos;
}

QStringList RowSet::FieldNames() const { return need(d).fields; }
bool RowSet::HasField(const QString &name) const { return need(d).index.contains(name.toLower()); }

namespace {
int column(const RowSet::Data &x, const QString &field)
{
    const auto it = x.index.constFind(field.toLower());
    if (it == x.index.cend())
        throw Failure::NotFound(field);
    return *it;
}
RowSet::Data::Row &currentRow(RowSet::Data &x)
{
    if (x.visible.empty() || x.pos < 0 || x.pos >= int(x.visible.size()))
        throw noRowFailure();
    // pos indexes the visible list, which maps to a slot in rows: with visible [2, 5] and pos 1
    // the current row is rows[5].
    return x.rows[size_t(x.visible[size_t(x.pos)])];
}
} // namespace

QVariant RowSet::Value(const QString &field) const
{
    Data &x = need(d);
    const int c = column(x, field);
    return currentRow(x).values[c];
}

bool RowSet::IsNull(const QString &field) const
{
    const QVariant v = Value(field);
    return !v.isValid() || v.isNull();
}

QString RowSet::Text(const QString &field) const
{
    const QVariant v = Value(field);
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return VbFormat::NeutralText(v.toDouble());
    return v.toString();
}

OptDouble RowSet::Number(const QString &field) const
{
    const QVariant v = Value(field);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (ok)
        return n;
    // Text that QVariant cannot convert gets a second try through VbFormat::TryParse; only text
    // that both reject throws TypeMismatch.
    if (const auto p = VbFormat::TryParse(v.toString()))
        return *p;
    throw Failure::TypeMismatch(field);
}

qint64 RowSet::Integer(const QString &field) const
{
    const QVariant v = Value(field);
    // Null reads as 0 here, while Number gives absent.
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok)
        return n;
    return VbFormat::CLng(VbFormat::CDbl(v.toString()));
}

void RowSet::SetValue(const QString &field, const QVariant &value)
{
    Data &x = need(d);
    const int c = column(x, field);
    Data::Row &r = currentRow(x);
    r.values[c] = value;
    // Touched marks the columns UpdateBatch writes; an Added row keeps its status so it is still
    // inserted.
    r.touched[c] = true;
    if (r.status == Data::Status::Unchanged)
        r.status = Data::Status::Modified;
}

void RowSet::SetText(const QString &field, const QString &text)
{
    // A null QString binds as NULL; an empty one as ''.
    SetValue(field, text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text));
}

void RowSet::AddNew()
{
    Data &x = need(d);
    Data::Row r;
    // A new row starts with invalid values and no touched column, so an insert lists only the
    // columns set afterwards; the row joins the visible list and takes the cursor even while a
    // filter is active.
    r.values = QVector<QVariant>(x.fields.size());
    r.original = r.values;
    r.touched = QVector<bool>(x.fields.size(), false);
    r.status = Data::Status::Added;
    x.rows.push_back(std::move(r));
    x.visible.push_back(int(x.rows.size()) - 1);
    x.pos = int(x.visible.size()) - 1;
}

bool RowSet::Detached() const { return d && d->detached; }

void RowSet::Filter(const QString &field, const QVariant &value)
{
    Data &x = need(d);
    const int c = column(x, field);
    x.visible.clear();
    const QString want = value.toString();
    for (size_t i = 0; i < x.rows.size(); ++i) {
        const QVariant &v = x.rows[i].values[c];
        const bool isNull = !v.isValid() || v.isNull();
        const bool wantNull = !value.isValid() || value.isNull();
        // A null matches only a null request, and a non-null value matches when its text equals
        // the requested text, so 5 and "5" match.
        if (isNull ? wantNull : (!wantNull && v.toString() == want))
            x.visible.push_back(int(i));
    }
    // With no matches, pos 0 is Eof.
    x.pos = 0;
}

void RowSet::ClearFilter()
{
    Data &x = need(d);
    x.showAll();
    x.pos = 0;
}

void RowSet::CancelBatch()
{
    Data &x = need(d);
    std::vector<Data::Row> kept;
    for (Data::Row &r : x.rows) {
        // Added rows are dropped and the rest get their originals back; UpdateBatch resets the
        // originals, so this undoes only the edits since the last write.
        if (r.status == Data::Status::Added)
            continue;
        r.values = r.original;
        r.touched.fill(false);
        r.status = Data::Status::Unchanged;
        kept.push_back(std::move(r));
    }
    x.rows = std::move(kept);
    x.showAll();
    x.pos = 0;
}

void RowSet::UpdateBatch()
{
    Data &x = need(d);
    if (x.detached || x.connectionName.isEmpty())
        throw Failure(FailureCode::NotUpdatable,
                      QStringLiteral("The row set is detached from its database and cannot be written back."));
    QSqlDatabase db = QSqlDatabase::database(x.connectionName, false);
    if (!db.isValid() || !db.isOpen())
        throw closedFailure();

    // The rows are written to the first table the query reads from.
    static const QRegularExpression fromRe(QStringLiteral("\\bFROM\\s+\\(*\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?"),
                                           QRegularExpression::CaseInsensitiveOption);
    // For example, "SELECT * FROM ([Feeds] ..." captures Feeds: opening parentheses and a bracket
    // before the name are skipped.
    const auto m = fromRe.match(x.sql);
    if (!m.hasMatch())
        throw Failure(FailureCode::NotUpdatable, QStringLiteral("The row set has no table to write to."));
    const QString table = m.captured(1);

    QStringList tableCols;
    QStringList pkCols;
    {
        QSqlQuery info(db);
        // SQLite's table_info gives one row per column: value 1 is the name, and value 5 is the
        // column's place in the primary key, 0 outside it.
        if (!info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            throw dbFailure(info.lastError());
        while (info.next()) {
            tableCols << info.value(1).toString();
            if (info.value(5).toInt() > 0)
                pkCols << info.value(1).toString();
        }
    }
    if (tableCols.isEmpty())
        throw Failure(FailureCode::NotUpdatable, QStringLiteral("Table %1 does not exist.").arg(table));
    auto colOf = [&](const QString &name) -> int {
        const auto it = x.index.constFind(name.toLower());
        // Gives -1 for a table column that the query did not select.
        return it == x.index.cend() ? -1 : *it;
    };
    auto quoted = [](const QString &c) { return QLatin1Char('"') + c + QLatin1Char('"'); };

    for (Data::Row &r : x.rows) {
        if (r.status == Data::Status::Unchanged)
            continue;
        QSqlQuery q(db);
        if (r.status == Data::Status::Added) {
            QStringList cols, marks;
            QVariantList vals;
            for (const QString &c : tableCols) {
                const int i = colOf(c);
                // Only columns that the query selected and that an edit touched are inserted, so
                // the others take their table defaults.
                if (i >= 0 && r.touched[i]) {
                    cols << quoted(c);
                    marks << QStringLiteral("?");
                    vals << r.values[i];
                }
            }
            const QString sql = cols.isEmpty()
                                    ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table)
                                    : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                          .arg(table, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            if (!q.prepare(sql))
                throw dbFailure(q.lastError());
            for (const QVariant &v : vals)
                q.addBindValue(v);
            if (!q.exec())
                throw dbFailure(q.lastError());
            // The new key comes back into the row, as an autonumber did.
            if (pkCols.size() == 1) {
                const int i = colOf(pkCols[0]);
                // A key the row set explicitly keeps its own value; an untouched single-column key
                // is filled from lastInsertId.
                if (i >= 0 && !r.touched[i])
                    r.values[i] = q.lastInsertId();
            }
        } else {
            QStringList sets;
            QVariantList vals;
            for (const QString &c : tableCols) {
                const int i = colOf(c);
                if (i >= 0 && r.touched[i]) {
                    sets << quoted(c) + QStringLiteral("=?");
                    vals << r.values[i];
                }
            }
            // A modified row with no touched table column sends no statement but is still marked
            // unchanged below.
            if (!sets.isEmpty()) {
                QStringList where;
                QVariantList whereVals;
                // The row is found by its primary key when every key column is in the query,
                // otherwise by all selected table columns. Both compare original values, so a row
                // whose key was edited is still found.
                bool byKey = !pkCols.isEmpty();
                for (const QString &c : pkCols)
                    byKey = byKey && colOf(c) >= 0;
                const QStringList &keyCols = byKey ? pkCols : tableCols;
                for (const QString &c : keyCols) {
                    const int i = colOf(c);
                    if (i < 0)
                        continue;
                    where << quoted(c) + QStringLiteral(" IS ?");
                    whereVals << r.original[i];
                }
                if (where.isEmpty())
                    throw Failure(FailureCode::NotUpdatable, QStringLiteral("The row cannot be located in %1.").arg(table));
                // The rowid subquery with LIMIT 1 updates a single row even when the WHERE clause
                // matches duplicates.
                const QString sql =
                    QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = (SELECT rowid FROM \"%1\" WHERE %3 LIMIT 1)")
                        .arg(table, sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND ")));
                if (!q.prepare(sql))
                    throw dbFailure(q.lastError());
                for (const QVariant &v : vals)
                    q.addBindValue(v);
                for (const QVariant &v : whereVals)
                    q.addBindValue(v);
                if (!q.exec())
                    throw dbFailure(q.lastError());
            }
        }
        // After a write the current values become the new originals, so a later CancelBatch keeps
        // them.
        r.original = r.values;
        r.touched.fill(false);
        r.status = Data::Status::Unchanged;
    }
}

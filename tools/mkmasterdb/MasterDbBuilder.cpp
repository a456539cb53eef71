/*
 * Builds the master SQLite database. build runs each schema statement, then, in one transaction,
 * loads the requirements CSV into Static_NRC_Req and the feeds CSV into tbFeedNRC, with an English
 * and a French row per feed in tbFeedDescNRC. Each loader checks its header against a fixed column
 * table (mapHeader), converts each cell by its Kind (cellValue), and binds the values into one
 * prepared INSERT in table order. The work goes to a .part file, which replaces the target only
 * after the commit and after the Connection's scope has closed the database.
 */
#include "MasterDbBuilder.h"

#include "BuildError.h"
#include "CsvTable.h"
#include "SqlScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <vector>

namespace {

// How a CSV cell becomes a column value.
enum class Kind {
    Key,        // text that may not be empty
    Text,       // text; empty is NULL
    Number,     // number; empty is NULL (absent, never 0)
    NeedNumber, // number that may not be empty
    Flag,       // 0 or 1
    FeedType,   // Forage, Energy, Protein or Mineral
    Ignored,    // provenance kept in the CSV only
};

// One expected CSV column: its header name, its target column and how its cells convert. The order
// within a column table is the order in which values are bound.
struct Column
{
    const char *csv;
    const char *db;   // column of the target table; null for names and ignored cells
    Kind kind;
};

// The three Key columns together identify a requirement row and must be unique (see
// loadRequirements). Source and Unsure must be in the header but are not stored.
const std::vector<Column> kRequirementColumns = {
    {"AnimalID", "AnimalID", Kind::Key},
    {"StageID", "StageID", Kind::Key},
    {"WeightID", "WeightID", Kind::Key},
    {"DMI", "DMI", Kind::Number},
    {"ADG", "ADG", Kind::Number},
    {"TDN", "TDN", Kind::Number},
    {"DE", "DE", Kind::Number},
    {"EM", "EM", Kind::Number},
    {"CP", "CP", Kind::Number},
    {"Ca", "Ca", Kind::Number},
    {"P", "P", Kind::Number},
    {"VitA", "VitA", Kind::Number},
    {"VitE", "VitE", Kind::Number},
    {"Source", nullptr, Kind::Ignored},
    {"Unsure", nullptr, Kind::Ignored},
};

// The two names go to tbFeedDescNRC rather than tbFeedNRC, so their db is null.
const std::vector<Column> kFeedColumns = {
    {"FeedType", "FeedType", Kind::FeedType},
    {"IFN", "IFN", Kind::Text},
    {"NameEnglish", nullptr, Kind::Key},
    {"NameFrench", nullptr, Kind::Key},
    {"IsActive", "IsActive", Kind::Flag},
    {"DMPerc", "DMPerc", Kind::NeedNumber},
    {"TDN", "TDN", Kind::Number},
    {"DE", "DE", Kind::Number},
    {"EM", "EM", Kind::Number},
    {"CP", "CP", Kind::Number},
    {"DP", "DP", Kind::Number},
    {"ADF", "ADF", Kind::Number},
    {"NDF", "NDF", Kind::Number},
    {"Lignin", "Lignin", Kind::Number},
    {"Ca", "Ca", Kind::Number},
    {"P", "P", Kind::Number},
    {"Mg", "Mg", Kind::Number},
    {"Cl", "Cl", Kind::Number},
    {"K", "K", Kind::Number},
    {"Na", "Na", Kind::Number},
    {"S", "S", Kind::Number},
    {"Co", "Co", Kind::Number},
    {"Cu", "Cu", Kind::Number},
    {"Mo", "Mo", Kind::Number},
    {"I", "I", Kind::Number},
    {"F", "F", Kind::Number},
    {"Fe", "Fe", Kind::Number},
    {"Mn", "Mn", Kind::Number},
    {"Se", "Se", Kind::Number},
    {"Zn", "Zn", Kind::Number},
    {"VitA", "VitA", Kind::Number},
    {"VitD", "VitD", Kind::Number},
    {"VitE", "VitE", Kind::Number},
    {"Starch", "Starch", Kind::Number},
    {"Fat", "Fat", Kind::Number},
    {"Ash", "Ash", Kind::Number},
};

// The values accepted for Kind::FeedType, compared exactly, case included.
const QStringList kFeedTypes = {"Forage", "Energy", "Protein", "Mineral"};

// Checks that the header holds every column of the table and nothing else,
// and returns the CSV position of each column in table order.
std::vector<int> mapHeader(const CsvTable &t, const std::vector<Column> &cols)
{
    // pos[i] is the CSV position of cols[i], or -1 while missing. All missing names are gathered
    // so that one error lists them all.
    std::vector<int> pos;
    QStringList missing;
    QSet<QString> known;
    for (const Column &c : cols) {
        known.insert(QString::fromLatin1(c.csv));
        const int i = t.column(QString::fromLatin1(c.csv));
        if (i < 0)
            missing << QString::fromLatin1(c.csv);
        pos.push_back(i);
    }
    if (!missing.isEmpty())
        throw BuildError(t.path(), 1, QStringLiteral("required column missing: %1").arg(missing.join(", ")));
    for (const QString &h : t.header())
        if (!known.contains(h))
            throw BuildError(t.path(), 1, QStringLiteral("unknown column \"%1\"").arg(h));
    // Widths are checked only after the header passes, so every pos is in range for every record.
    t.checkRowWidths();
    return pos;
}

// The column value of one cell, or a BuildError naming the cell.
QVariant cellValue(const CsvTable &t, const CsvTable::Record &r, int pos, const Column &c)
{
    const QString &cell = r.fields.at(pos);
    auto fail = [&](const QString &why) {
        return BuildError(t.path(), r.line, QStringLiteral("column %1: %2").arg(QString::fromLatin1(c.csv), why));
    };
    auto number = [&]() -> QVariant {
        // The C locale with group separators rejected accepts only a '.' decimal such as 2.75.
        // Both "1,000" and "2,75" fail.
        QLocale c = QLocale::c();
        c.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const double v = c.toDouble(cell, &ok);
        // Infinities, NaN and surrounding blanks are refused too, so " 3" is an error rather than
        // 3.
        if (!ok || !std::isfinite(v) || cell.trimmed() != cell)
            throw fail(QStringLiteral("\"%1\" is not a number").arg(cell));
        return v;
    };
    switch (c.kind) {
    case Kind::Key:
        if (cell.trimmed().isEmpty())
            throw fail(QStringLiteral("may not be empty"));
        if (cell.trimmed() != cell)
            throw fail(QStringLiteral("\"%1\" has leading or trailing blanks").arg(cell));
        return cell;
    case Kind::Text:
        // A QVariant with a type but no value is a null of that type, and it binds as NULL.
        return cell.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(cell);
    case Kind::Number:
        return cell.isEmpty() ? QVariant(QMetaType(QMetaType::Double)) : number();
    case Kind::NeedNumber:
        if (cell.isEmpty())
            throw fail(QStringLiteral("may not be empty"));
        return number();
    case Kind::Flag:
        // Only the exact texts "0" and "1" pass, so " 1" and "01" are refused.
        if (cell != u"0" && cell != u"1")
            throw fail(QStringLiteral("\"%1\" is not 0 or 1").arg(cell));
        return cell.toInt();
    case Kind::FeedType:
        if (!kFeedTypes.contains(cell))
            throw fail(QStringLiteral("\"%1\" is not one of %2").arg(cell, kFeedTypes.join(", ")));
        return cell;
    case Kind::Ignored:
        // Ignored cells give an invalid QVariant. Callers bind nothing for them because their db
        // is null.
        return {};
    }
    return {};
}

// Holds a named QSqlDatabase connection: the constructor opens or creates the file, and the
// destructor closes it and removes the name. Every instance uses the same connection name.
class Connection
{
public:
    explicit Connection(const QString &file)
        : m_name(QStringLiteral("mkmasterdb"))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        if (!db.open())
            throw BuildError(file, 0, QStringLiteral("cannot be created: %1").arg(db.lastError().text()));
    }
    ~Connection()
    {
        {
            // The handle lives in its own block so that no QSqlDatabase copy is still alive when
            // removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Returns a handle to the already open connection without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Runs a prepared query with its bound values and blames the CSV line for any refusal, such as a
// constraint set by the schema.
void exec(QSqlQuery &q, const QString &file, int line)
{
    if (!q.exec())
        throw BuildError(file, line, QStringLiteral("the database refused the row: %1").arg(q.lastError().text()));
}

// For the columns A and B this gives INSERT INTO table (A, B) VALUES (?, ?).
QString insertSql(const QString &table, const QStringList &cols)
{
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(", "), marks.join(", "));
}

void loadRequirements(QSqlDatabase &db, const QString &path)
{
    const CsvTable t = CsvTable::read(path);
    const std::vector<int> pos = mapHeader(t, kRequirementColumns);
    QStringList cols;
    for (const Column &c : kRequirementColumns)
        if (c.db)
            cols << QString::fromLatin1(c.db);
    QSqlQuery q(db);
    // The INSERT lists only columns with a db name, in table order, which matches the positional
    // binds below.
    if (!q.prepare(insertSql(QStringLiteral("Static_NRC_Req"), cols)))
        throw BuildError(path, 0, QStringLiteral("Static_NRC_Req: %1").arg(q.lastError().text()));
    QHash<QString, int> seen;
    for (const CsvTable::Record &r : t.records()) {
        // b counts bound positions. It advances only for stored columns, so Source and Unsure
        // leave no gap.
        int b = 0;
        QStringList key;
        for (size_t i = 0; i < kRequirementColumns.size(); ++i) {
            const Column &c = kRequirementColumns[i];
            const QVariant v = cellValue(t, r, pos[i], c);
            if (!c.db)
                continue;
            if (c.kind == Kind::Key)
                key << v.toString();
            q.bindValue(b++, v);
        }
        // The keys join as "A / B / C". seen keeps the line where each key first appeared, for the
        // error message.
        const QString k = key.join(QStringLiteral(" / "));
        if (seen.contains(k))
            throw BuildError(path, r.line, QStringLiteral("%1 repeats the row of line %2").arg(k).arg(seen.value(k)));
        seen.insert(k, r.line);
        // The row is inserted only after the duplicate check, inside the caller's transaction.
        exec(q, path, r.line);
    }
}

void loadFeeds(QSqlDatabase &db, const QString &path, const QDateTime &createdAt)
{
    const CsvTable t = CsvTable::read(path);
    const std::vector<int> pos = mapHeader(t, kFeedColumns);
    // Filter and DateCreated come first, so their binds take positions 0 and 1, ahead of the CSV
    // values.
    QStringList cols = {QStringLiteral("Filter"), QStringLiteral("DateCreated")};
    for (const Column &c : kFeedColumns)
        if (c.db)
            cols << QString::fromLatin1(c.db);
    QSqlQuery feed(db);
    if (!feed.prepare(insertSql(QStringLiteral("tbFeedNRC"), cols)))
        throw BuildError(path, 0, QStringLiteral("tbFeedNRC: %1").arg(feed.lastError().text()));
    QSqlQuery desc(db);
    // Desc is quoted because it is an SQL keyword.
    if (!desc.prepare(QStringLiteral("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, ?, ?)")))
        throw BuildError(path, 0, QStringLiteral("tbFeedDescNRC: %1").arg(desc.lastError().text()));

    // A name shared by two feeds would make them indistinguishable in the lists.
    QHash<QString, int> seenEnglish, seenFrench;
    for (const CsvTable::Record &r : t.records()) {
        QString english, french;
        int b = 0;
        // Every published feed gets the filter "Default" and the same createdAt.
        feed.bindValue(b++, QStringLiteral("Default"));
        feed.bindValue(b++, createdAt);
        for (size_t i = 0; i < kFeedColumns.size(); ++i) {
            const Column &c = kFeedColumns[i];
            const QVariant v = cellValue(t, r, pos[i], c);
            // The names are picked out here by their CSV name because their null db keeps them out
            // of tbFeedNRC.
            if (qstrcmp(c.csv, "NameEnglish") == 0)
                english = v.toString();
            else if (qstrcmp(c.csv, "NameFrench") == 0)
                french = v.toString();
            if (c.db)
                feed.bindValue(b++, v);
        }
        // Each language is checked separately. An English name may equal another feed's French
        // name, but not another English name.
        for (auto [seen, name] : {std::pair{&seenEnglish, english}, std::pair{&seenFrench, french}}) {
            if (seen->contains(name))
                throw BuildError(path, r.line, QStringLiteral("the name \"%1\" is also the name of line %2")
                                                   .arg(name).arg(seen->value(name)));
            seen->insert(name, r.line);
        }
        // The feed row goes in first so that lastInsertId gives the FeedID the two description
        // rows point to.
        exec(feed, path, r.line);
        const qint64 id = feed.lastInsertId().toLongLong();
        // English first, then French: the order in which the program adds them.
        for (auto [lang, name] : {std::pair{QStringLiteral("English"), english},
                                  std::pair{QStringLiteral("French"), french}}) {
            desc.bindValue(0, id);
            desc.bindValue(1, lang);
            desc.bindValue(2, name);
            exec(desc, path, r.line);
        }
    }
}

} // namespace

void MasterDbBuilder::build(const Inputs &in, const QString &target, const QDateTime &createdAt)
{
    // The schema is split before anything on disk is touched, so a bad script fails before the
    // .part file exists.
    const QStringList statements = SqlScript::statements(in.schema);
    // Creates the target's folder when it is missing.
    QDir().mkpath(QFileInfo(target).absolutePath());
    // Built beside the target and moved over it only when complete, so a
    // failed build never leaves a half-filled master behind.
    const QString part = target + QStringLiteral(".part");
    // Clears any .part file left behind, so the build starts from an empty database.
    QFile::remove(part);
    try {
        {
            // The inner block ends the Connection, which closes the database before the file is
            // renamed.
            Connection cnx(part);
            QSqlDatabase db = cnx.db();
            // Schema statements run one at a time, outside the transaction.
            for (const QString &s : statements) {
                QSqlQuery q(db);
                if (!q.exec(s))
                    throw BuildError(in.schema, 0, QStringLiteral("statement failed: %1\n%2").arg(q.lastError().text(), s));
            }
            // All rows of both tables go in one transaction. A throw leaves it uncommitted, and
            // the .part file is then deleted.
            if (!db.transaction())
                throw BuildError(part, 0, db.lastError().text());
            loadRequirements(db, in.requirements);
            loadFeeds(db, in.feeds, createdAt);
            if (!db.commit())
                throw BuildError(part, 0, QStringLiteral("commit failed: %1").arg(db.lastError().text()));
        }
        // QFile::rename does not overwrite an existing file, so the old target is removed first.
        QFile::remove(target);
        if (!QFile::rename(part, target))
            throw BuildError(target, 0, QStringLiteral("cannot be written"));
    } catch (...) {
        // Any failure, BuildError or otherwise, removes the partial file and then rethrows.
        QFile::remove(part);
        throw;
    }
}

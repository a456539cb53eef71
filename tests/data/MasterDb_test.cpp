// The master feed database built at build time (DB/Sheep.mdb): a feed
// database made from it holds every requirement row and published feed of
// the CSV sources, and the build tool refuses faulty sources.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/Money.h"
#include "support/TestEnv.h"

namespace {

// The CSV sources the master was built from; the tests compare the database with these very files.
const QString kSourceDir = QStringLiteral(RUVANTA_SOURCE_DATA_DIR "/db");

QString masterPath() { return ruvtest::TestEnv::appDir() + QStringLiteral("/DB/Sheep.mdb"); }
// The build tool lives in tools/ next to the application folder.
QString toolPath() { return ruvtest::TestEnv::appDir() + QStringLiteral("/../tools/ruvanta_mkmasterdb"); }

// A CSV line split into fields ("a, b" quoted, "" a quote inside); written
// apart from the build tool's reader so the two check each other.
QStringList splitCsvLine(const QString &line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Inside quotes, a doubled quote becomes one literal quote and the second one is
            // skipped; a single quote ends quoting. Example: "say ""hi""",1 gives the fields say
            // "hi" and 1.
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            // A quote outside quoting only starts quoting and is not kept, so ab"c"d gives the one
            // field abcd.
            quoted = true;
        } else if (c == u',') {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is added after the loop, so a line with n commas gives n+1 fields, and an
    // empty line gives one empty field.
    out << field;
    return out;
}

struct Csv
{
    QStringList header;
    QList<QStringList> rows;
    // The column must be in the header; otherwise indexOf returns -1.
    QString cell(int row, const QString &col) const { return rows.at(row).at(header.indexOf(col)); }
};

Csv readCsv(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    Csv csv;
    // Text mode turns CRLF into LF, so no carriage return stays in a last field. Empty lines are
    // skipped, so a final newline adds no row. Row r is line r + 2 of the file, which the messages
    // below use.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    csv.header = splitCsvLine(lines.first());
    for (int i = 1; i < lines.size(); ++i)
        csv.rows << splitCsvLine(lines.at(i));
    return csv;
}

// A column value equals a CSV cell: an empty cell is NULL (absent, never 0),
// any other the very number written in the CSV.
void expectSameValue(const QVariant &db, const QString &cell, const QString &where)
{
    // An empty cell requires NULL. Any other cell requires a value exactly equal to the cell
    // parsed as a double, with no tolerance, so any rounding by the build tool fails.
    if (cell.isEmpty()) {
        EXPECT_TRUE(db.isNull()) << where.toStdString() << " should be absent, is " << db.toString().toStdString();
        return;
    }
    // An ASSERT inside a helper only returns from the helper, so the caller's loop goes on to the
    // next column.
    ASSERT_FALSE(db.isNull()) << where.toStdString() << " is absent, CSV has " << cell.toStdString();
    bool ok = false;
    const double expected = cell.toDouble(&ok);
    ASSERT_TRUE(ok) << where.toStdString();
    EXPECT_EQ(db.toDouble(), expected) << where.toStdString();
}

// A fresh feed database made from the master the way the program makes one:
// copy, make writable, stamp every feed row with the creation moment.
class MasterDbTest : public ::testing::Test
{
protected:
    // Each test works on its own copy in a temporary folder, so its writes never reach the built
    // master or another test.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(masterPath())) << "master database not built: " << masterPath().toStdString();
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("Ruvanta.rvd"));
        ASSERT_TRUE(QFile::copy(masterPath(), m_path));
        // The copy keeps the master's permissions; owner read and write let the UPDATE below and
        // the tests' own writes succeed.
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kCnx);
        db.setDatabaseName(m_path);
        ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
        // Kept so that each feed row's DateCreated can be compared with it later.
        m_created = QDateTime::currentDateTime();
        QSqlQuery q(db);
        ASSERT_TRUE(q.prepare(QStringLiteral("UPDATE tbFeedNRC SET DateCreated = ?")));
        q.addBindValue(m_created);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // The handle lives in its own scope, so it is gone before removeDatabase; Qt warns when a
    // connection is removed while still in use.
    void TearDown() override
    {
        {
            QSqlDatabase db = QSqlDatabase::database(kCnx, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(kCnx);
    }

    // false: hands back the existing connection without opening it.
    QSqlDatabase db() const { return QSqlDatabase::database(kCnx, false); }

    // Uses EXPECT rather than ASSERT, so a bad statement is recorded and the query is still
    // returned; the caller then finds no rows.
    QSqlQuery run(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(db());
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString() << " in " << sql.toStdString();
        for (const QVariant &p : params)
            q.addBindValue(p);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
        return q;
    }

    qint64 scalar(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q = run(sql, params);
        // Returns -1 when the query gives no row, a value no COUNT can produce, so a failed
        // statement shows up as a mismatch.
        return q.next() ? q.value(0).toLongLong() : -1;
    }

    // The only connection name the helpers use: one connection per test, removed in TearDown.
    static inline const QString kCnx = QStringLiteral("masterdb_test");
    QTemporaryDir m_dir;
    QString m_path;
    QDateTime m_created;
};

TEST_F(MasterDbTest, EveryAnimalStageAndWeightOfThePickersHasOneRequirementRow)
{
    struct Stages { const char *animal; QStringList stages; QStringList weights; };
    const QList<Stages> combos = {
        {"Ewe",
         {"Maint", "Flush", "EarlyGest", "LateGest130", "LateGest180", "EarlyLactSingle", "EarlyLactTwin",
          "LateLactSingle", "LateLactTwin"},
         {"W50", "W60", "W70", "W80", "W90"}},
        {"EweLamb", {"EarlyGest", "LateGest100", "LateGest130", "LactSingle", "LactTwin"}, {"W40", "W50", "W60", "W70"}},
        {"Lamb", {"ModerateGrowth"}, {"W10", "W20", "W30", "W40", "W50"}},
        {"Lamb", {"RapidGrowth"}, {"W10", "W20", "W30", "W40", "W50", "W60"}},
        {"Lamb", {"Finishing"}, {"W30", "W40", "W50"}},
        {"Lamb", {"ReplEweLamb"}, {"W30", "W40", "W50", "W60", "W70"}},
        {"Lamb", {"ReplRam"}, {"W40", "W60", "W80", "W100"}},
    };
    // Counted while looping, so the final check also proves the list is complete: Ewe 9 × 5 = 45,
    // EweLamb 5 × 4 = 20, Lamb 5 + 6 + 3 + 5 + 4 = 23, total 88.
    int expected = 0;
    for (const Stages &s : combos) {
        for (const QString &stage : s.stages) {
            for (const QString &weight : s.weights) {
                ++expected;
                const QString animal = QString::fromLatin1(s.animal);
                // Ids compare exactly, case included, as the requirement record asks.
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Static_NRC_Req"
                                                " WHERE AnimalID = ? AND StageID = ? AND WeightID = ?"),
                                 {animal, stage, weight}),
                          1)
                    << (animal + u' ' + stage + u' ' + weight).toStdString();
                // The same ids with the animal in lower case must match no row, so the stored ids
                // and the comparison both keep case.
                EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Static_NRC_Req"
                                                " WHERE AnimalID = ? AND StageID = ? AND WeightID = ?"),
                                 {animal.toLower(), stage, weight}),
                          0);
            }
        }
    }
    EXPECT_EQ(expected, 88);
    // Each combination is found exactly once and the table holds 88 rows in all, so no row exists
    // outside the pickers' combinations.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Static_NRC_Req")), 88);
}

TEST_F(MasterDbTest, RequirementRowsHoldTheCsvNumbersExactly)
{
    const Csv csv = readCsv(kSourceDir + QStringLiteral("/requirements.csv"));
    const QStringList values = {"DMI", "ADG", "TDN", "DE", "EM", "CP", "Ca", "P", "VitA", "VitE"};
    ASSERT_EQ(csv.rows.size(), 88);
    for (int r = 0; r < csv.rows.size(); ++r) {
        QSqlQuery q = run(QStringLiteral("SELECT * FROM Static_NRC_Req WHERE AnimalID = ? AND StageID = ? AND WeightID = ?"),
                          {csv.cell(r, "AnimalID"), csv.cell(r, "StageID"), csv.cell(r, "WeightID")});
        ASSERT_TRUE(q.next()) << "row " << r + 2;
        for (const QString &col : values)
            expectSameValue(q.value(col), csv.cell(r, col), QStringLiteral("requirements line %1 %2").arg(r + 2).arg(col));
        // The requirement record turns ADG into text that must read back as the number.
        EXPECT_EQ(q.value("ADG").toString().toDouble(), csv.cell(r, "ADG").toDouble());
    }
}

TEST_F(MasterDbTest, EveryPublishedFeedHoldsItsCsvValuesAndBothNames)
{
    const Csv csv = readCsv(kSourceDir + QStringLiteral("/feeds.csv"));
    // Together with the count below and each row being found by name, this ties the feed table to
    // the CSV's 267 feeds.
    ASSERT_EQ(csv.rows.size(), 267);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeedNRC")), csv.rows.size());
    const QStringList nutrients = {"TDN", "DE", "EM", "CP", "DP", "ADF", "NDF", "Lignin", "Ca", "P",
                                   "Mg", "Cl", "K", "Na", "S", "Co", "Cu", "Mo", "I", "F",
                                   "Fe", "Mn", "Se", "Zn", "VitA", "VitD", "VitE", "Starch", "Fat", "Ash"};
    for (int r = 0; r < csv.rows.size(); ++r) {
        const QString line = QStringLiteral("feeds line %1").arg(r + 2);
        // The CSV carries no FeedID, so each feed is found by its English name; the join ties that
        // name row to its feed row.
        QSqlQuery q = run(QStringLiteral("SELECT tbFeedNRC.* FROM tbFeedNRC INNER JOIN tbFeedDescNRC"
                                         " ON tbFeedNRC.FeedID = tbFeedDescNRC.FeedID"
                                         " WHERE tbFeedDescNRC.LanguageID = 'English' AND tbFeedDescNRC.\"Desc\" = ?"),
                          {csv.cell(r, "NameEnglish")});
        ASSERT_TRUE(q.next()) << line.toStdString() << " not found by its English name";
        const qint64 id = q.value("FeedID").toLongLong();
        EXPECT_EQ(q.value("FeedType").toString(), csv.cell(r, "FeedType")) << line.toStdString();
        EXPECT_EQ(q.value("IsActive").toInt(), csv.cell(r, "IsActive").toInt()) << line.toStdString();
        // In every published feed the filter is Default, and IFN, Cost, Refusal and Memo are NULL.
        EXPECT_EQ(q.value("Filter").toString(), QStringLiteral("Default")) << line.toStdString();
        EXPECT_EQ(q.value("DMPerc").toDouble(), csv.cell(r, "DMPerc").toDouble()) << line.toStdString();
        EXPECT_TRUE(q.value("IFN").isNull()) << line.toStdString();
        EXPECT_TRUE(q.value("Cost").isNull()) << line.toStdString();
        EXPECT_TRUE(q.value("Refusal").isNull()) << line.toStdString();
        EXPECT_TRUE(q.value("Memo").isNull()) << line.toStdString();
        for (const QString &col : nutrients)
            expectSameValue(q.value(col), csv.cell(r, col), line + u' ' + col);

        // Stamped like a newly made feed database, as sortable ISO text.
        const QString stamp = q.value("DateCreated").toString();
        // The format yyyy-MM-ddTHH:mm:ss.zzz, with fixed-width fields, makes text order equal to
        // time order.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")).match(stamp).hasMatch())
            << stamp.toStdString();
        // Read back as a QDateTime, the stamp equals the moment stamped in SetUp, milliseconds
        // included.
        EXPECT_EQ(q.value("DateCreated").toDateTime(), m_created);

        // ORDER BY LanguageID puts English before French, the same order as the expected list.
        QSqlQuery names = run(QStringLiteral("SELECT LanguageID, \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? ORDER BY LanguageID"), {id});
        QStringList got;
        while (names.next())
            got << names.value(0).toString() + u'=' + names.value(1).toString();
        EXPECT_EQ(got, QStringList({QStringLiteral("English=") + csv.cell(r, "NameEnglish"),
                                    QStringLiteral("French=") + csv.cell(r, "NameFrench")}))
            << line.toStdString();
    }
    // Exactly two name rows per feed, and none that points at a missing feed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeedDescNRC")), 2 * csv.rows.size());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeedDescNRC WHERE FeedID NOT IN (SELECT FeedID FROM tbFeedNRC)")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeedNRC WHERE IsActive = 1")), 30);
}

TEST_F(MasterDbTest, FeedIdsAreNeverReusedAndNameRowsGoWithTheirFeed)
{
    // Equal counts of distinct and of all ids mean no FeedID repeats.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(DISTINCT FeedID) FROM tbFeedNRC")),
              scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeedNRC")));
    const qint64 last = scalar(QStringLiteral("SELECT MAX(FeedID) FROM tbFeedNRC"));
    run(QStringLiteral("DELETE FROM tbFeedNRC WHERE FeedID = ?"), {last});
    // Deleting the highest feed must also remove its name rows, so the schema ties each name row
    // to its feed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeedDescNRC WHERE FeedID = ?"), {last}), 0);

    QSqlQuery add = run(QStringLiteral("INSERT INTO tbFeedNRC (FeedType, IsActive, Filter, DMPerc, DateCreated, Cost)"
                                       " VALUES (?, ?, ?, ?, ?, ?)"),
                        {QStringLiteral("Forage"), 1, QStringLiteral("User"), 88.5, QDateTime::currentDateTime(),
                         Money::fromDouble(0.1235).raw()});
    const qint64 id = add.lastInsertId().toLongLong();
    // With plain max+1 numbering, the new id would equal the deleted one. A larger id shows that a
    // removed feed's id is not handed out again.
    EXPECT_GT(id, last);
    // Money goes in and out as exact ten-thousandths.
    QSqlQuery cost = run(QStringLiteral("SELECT Cost, typeof(Cost) FROM tbFeedNRC WHERE FeedID = ?"), {id});
    ASSERT_TRUE(cost.next());
    EXPECT_EQ(Money::fromRaw(cost.value(0).toLongLong()), Money::fromRaw(1235));
    // The type "integer" shows Cost is stored as a whole number of ten-thousandths, not as a REAL:
    // 0.1235 is stored as 1235.
    EXPECT_EQ(cost.value(1).toString(), QStringLiteral("integer"));

    // The never-null columns refuse a row without them.
    QSqlQuery bad(db());
    // This insert leaves out DMPerc and DateCreated, which the valid insert above supplied.
    ASSERT_TRUE(bad.prepare(QStringLiteral("INSERT INTO tbFeedNRC (FeedType, IsActive, Filter) VALUES ('Energy', 1, 'User')")));
    EXPECT_FALSE(bad.exec());
}

TEST_F(MasterDbTest, NameWithApostropheAndAccentsRoundTrips)
{
    // Mixes apostrophes, double quotes, guillemets, accents and characters outside Latin-1, so
    // both quoting and UTF-8 storage are tested.
    const QString name = QStringLiteral("Foin d'été « crème » de l'Ardèche, 2ᵉ coupe – Ñandú \"n°3\"");
    const qint64 id = scalar(QStringLiteral("SELECT MIN(FeedID) FROM tbFeedNRC"));
    // Both language rows of the lowest-id feed get this name, hence the count of 2 below.
    run(QStringLiteral("UPDATE tbFeedDescNRC SET \"Desc\" = ? WHERE FeedID = ?"), {name, id});
    QSqlQuery q = run(QStringLiteral("SELECT tbFeedDescNRC.Desc FROM tbFeedNRC INNER JOIN tbFeedDescNRC"
                                     " ON tbFeedNRC.FeedID = tbFeedDescNRC.FeedID"
                                     " WHERE tbFeedNRC.FeedID = ? AND tbFeedDescNRC.LanguageID = ?"),
                      {id, QStringLiteral("French")});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), name);
    // Only that feed's rows changed.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM tbFeedDescNRC WHERE \"Desc\" = ?"), {name}), 2);

    // The stored text survives closing and reopening the file.
    db().close();
    ASSERT_TRUE(db().open());
    QSqlQuery again = run(QStringLiteral("SELECT \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = 'English'"), {id});
    ASSERT_TRUE(again.next());
    EXPECT_EQ(again.value(0).toString(), name);
}

// The build tool on faulty sources: it fails, says which file, line and
// column, and leaves the existing database as it was.
TEST(MasterDbTool, RefusesFaultySourcesWithFileAndLine)
{
    ASSERT_TRUE(QFileInfo(toolPath()).isExecutable()) << toolPath().toStdString();
    auto readText = [](const QString &p) {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    };
    const QString reqs = readText(kSourceDir + QStringLiteral("/requirements.csv"));
    const QString feeds = readText(kSourceDir + QStringLiteral("/feeds.csv"));
    const QStringList reqLines = reqs.split(u'\n');
    const QStringList feedLines = feeds.split(u'\n');

    // Splits each line, header included, on plain commas and removes column 12 (counted from 0);
    // the expected message names it VitE.
    auto dropColumn = [](const QString &text, int col) {
        QStringList out;
        for (const QString &l : text.split(u'\n')) {
            QStringList f = l.split(u',');
            if (f.size() > col)
                f.removeAt(col);
            out << f.join(u',');
        }
        return out.join(u'\n');
    };
    // Cuts each line at its last comma, dropping the last column (Ash in feeds.csv). A line with
    // no comma, such as the empty piece after a final newline, stays whole, because left(-1)
    // returns the entire string.
    auto dropLastColumn = [](const QString &text) {
        QStringList out;
        for (const QString &l : text.split(u'\n'))
            out << l.left(l.lastIndexOf(u','));
        return out.join(u'\n');
    };
    // lines is taken by value, so each case edits its own copy of the source lines.
    auto replaceLine = [](QStringList lines, int index, const QString &with) {
        lines[index] = with;
        return lines.join(u'\n');
    };

    struct Case { const char *what; QString requirements; QString feeds; QString file; QString expect; };
    const QList<Case> cases = {
        {"requirement column missing", dropColumn(reqs, 12), feeds, "requirements.csv", ":1: required column missing: VitE"},
        {"unknown column", replaceLine(reqLines, 0, reqLines[0] + ",Extra"), feeds, "requirements.csv", ":1: unknown column \"Extra\""},
        {"too few fields", replaceLine(reqLines, 3, QStringLiteral("Ewe,Maint,W70,1.2,10")), feeds, "requirements.csv", ":4: the row has 5 fields, the header 15"},
        {"not a number", replaceLine(reqLines, 2, QString(reqLines[2]).replace(QStringLiteral(",104,"), QStringLiteral(",1O4,"))), feeds, "requirements.csv", ":3: column CP: \"1O4\" is not a number"},
        {"empty id", replaceLine(reqLines, 6, QString(reqLines[6]).replace(QStringLiteral("Ewe,Flush,"), QStringLiteral("Ewe,,"))), feeds, "requirements.csv", ":7: column StageID: may not be empty"},
        {"repeated combination", replaceLine(reqLines, 2, reqLines[1]), feeds, "requirements.csv", ":3: Ewe / Maint / W50 repeats the row of line 2"},
        {"feed column missing", reqs, dropLastColumn(feeds), "feeds.csv", ":1: required column missing: Ash"},
        {"unknown feed type", reqs, replaceLine(feedLines, 1, QString(feedLines[1]).replace(QStringLiteral("Forage,"), QStringLiteral("Hay,"))), "feeds.csv", ":2: column FeedType: \"Hay\" is not one of"},
        {"active flag", reqs, replaceLine(feedLines, 2, QString(feedLines[2]).replace(QStringLiteral("Foin d'orge,0,"), QStringLiteral("Foin d'orge,2,"))), "feeds.csv", ":3: column IsActive: \"2\" is not 0 or 1"},
        {"unclosed quote", reqs, replaceLine(feedLines, 268, QStringLiteral("Mineral,,\"Never closed,Jamais fermé,0,100\n")), "feeds.csv", ":269: a quoted field is never closed"},
        {"text after a quote", reqs, replaceLine(feedLines, 3, QString(feedLines[3]).replace(QStringLiteral("headed\","), QStringLiteral("headed\"x,"))), "feeds.csv", ":4: text after the closing quote of a field"},
        {"empty dry matter", reqs, replaceLine(feedLines, 1, QString(feedLines[1]).replace(QStringLiteral(",90.749,"), QStringLiteral(",,"))), "feeds.csv", ":2: column DMPerc: may not be empty"},
    };

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so one case's files never reach the next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // An ASSERT inside this lambda only returns from the lambda, not from the test.
        auto write = [&](const QString &name, const QString &text) {
            QFile f(dir.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8());
        };
        write(QStringLiteral("requirements.csv"), c.requirements);
        write(QStringLiteral("feeds.csv"), c.feeds);
        const QString target = dir.filePath(QStringLiteral("DB/Sheep.mdb"));
        QDir().mkpath(dir.filePath(QStringLiteral("DB")));
        // A placeholder target whose text must still be there after the failed build.
        write(QStringLiteral("DB/Sheep.mdb"), QStringLiteral("previous"));

        QProcess p;
        p.start(toolPath(), {"--schema", kSourceDir + "/schema.sql", "--requirements", dir.filePath("requirements.csv"),
                             "--feeds", dir.filePath("feeds.csv"), "--out", target});
        // Waits at most 30 seconds for the tool.
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
        // The message must be the faulty file's full path followed by :line: and the text, so the
        // reported path is the one given on the command line.
        EXPECT_TRUE(err.contains(dir.filePath(c.file) + c.expect)) << err.toStdString();
        // The placeholder is unchanged and no .part file is left next to it, so a refused build
        // leaves DB as it found it.
        EXPECT_EQ(readText(target), QStringLiteral("previous"));
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".part")));
    }
}

} // namespace

// The report database's build tool: a schema with its version and one CSV
// file per static table make the database; faulty sources are refused with
// file and line, and the previous database stays.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

#include "support/TestEnv.h"

namespace {

// The tool is found relative to the test binary's directory, so the build must place it in a
// sibling tools directory; the first test asserts it is executable before running anything.
QString toolPath() { return ruvtest::TestEnv::appDir() + QStringLiteral("/../tools/ruvanta_mkreportdb"); }

const char *kSchema = "PRAGMA user_version = 3;\n"
                      "-- a scratch table and a static one\n"
                      "CREATE TABLE Rpt_Scratch (A REAL);\n"
                      "CREATE TABLE Static_Comment (Code INTEGER NOT NULL, Level REAL, Comment TEXT);\n";

// Each instance owns a fresh temporary directory, removed with it, so cases in a loop never see
// each other's files. The target sits in an Rpts subdirectory that the success test never creates,
// so the tool has to make it.
struct Sources
{
    QTemporaryDir dir;
    // A failed open is only an EXPECT, so the test carries on and the tool then reports the
    // missing or empty source. The returned full path is what the tool echoes in its messages.
    QString write(const QString &name, const QString &text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        return path;
    }
    QString target() const { return dir.filePath(QStringLiteral("Rpts/Report.mdb")); }
};

// Waits at most 30 seconds. Callers judge the run only by the exit code and stderr; the returned
// status is not checked.
QProcess::ExitStatus run(const QStringList &args, int *code, QString *err)
{
    QProcess p;
    p.start(toolPath(), args);
    p.waitForFinished(30000);
    *code = p.exitCode();
    *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitStatus();
}

TEST(ReportDbTool, BuildsSchemaVersionAndStaticTables)
{
    ASSERT_TRUE(QFileInfo(toolPath()).isExecutable()) << toolPath().toStdString();
    Sources s;
    const QString schema = s.write("schema.sql", QString::fromLatin1(kSchema));
    // The header order (Code, Comment, Level) differs from the schema's, so columns must be mapped
    // by name. Row 1 quotes a comma, row 2 leaves both fields empty, and row 3 needs UTF-8
    // decoding.
    const QString csv = s.write("Static_Comment.csv", QString::fromUtf8("Code,Comment,Level\n"
                                                                        "1,\"Plenty of energy, well done\",2.5\n"
                                                                        "2,,\n"
                                                                        "3,\"Énergie « juste »\",0\n"));
    int code = 0;
    QString err;
    run({"--schema", schema, "--table", csv, "--out", s.target()}, &code, &err);
    ASSERT_EQ(code, 0) << err.toStdString();

    // A unique connection name keeps repeated runs apart. The inner block destroys db and q before
    // removeDatabase, which Qt expects so that no open handle remains.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(s.target());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA user_version") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        ASSERT_TRUE(q.exec("SELECT Code, Level, Comment FROM Static_Comment ORDER BY Code"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 2.5);
        EXPECT_EQ(q.value(2).toString(), "Plenty of energy, well done");
        ASSERT_TRUE(q.next());
        // Empty CSV fields must load as NULL, not as an empty string or 0.
        EXPECT_TRUE(q.value(1).isNull());
        EXPECT_TRUE(q.value(2).isNull());
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(2).toString(), QString::fromUtf8("Énergie « juste »"));
        ASSERT_TRUE(q.exec("SELECT count(*) FROM Rpt_Scratch") && q.next());
        EXPECT_EQ(q.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(name);
}

TEST(ReportDbTool, RefusesFaultySourcesWithFileAndLine)
{
    struct Case
    {
        const char *what;
        const char *schema;
        const char *csvName;
        const char *csv;
        const char *file;
        const char *expect;
    };
    const Case cases[] = {
        {"not a number", kSchema, "Static_Comment.csv", "Code,Level\n1,2\n2,two\n", "Static_Comment.csv",
         ":3: column Level: \"two\" is not a number"},
        {"unknown column", kSchema, "Static_Comment.csv", "Code,Colour\n1,red\n", "Static_Comment.csv",
         ":1: table Static_Comment has no column \"Colour\""},
        {"no such table", kSchema, "Static_Other.csv", "Code\n1\n", "Static_Other.csv",
         ": the schema has no table \"Static_Other\""},
        {"row too short", kSchema, "Static_Comment.csv", "Code,Level\n1\n", "Static_Comment.csv",
         ":2: the row has 1 fields, the header 2"},
        {"refused row", kSchema, "Static_Comment.csv", "Code,Level\n,1\n", "Static_Comment.csv",
         ":2: the database refused the row"},
        {"no version", "CREATE TABLE Static_Comment (Code INTEGER);\n", "Static_Comment.csv", "Code\n1\n", "schema.sql",
         ": sets no version"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Sources s;
        const QString schema = s.write("schema.sql", QString::fromLatin1(c.schema));
        const QString csv = s.write(QString::fromLatin1(c.csvName), QString::fromUtf8(c.csv));
        // A file holding "previous" stands at the target so the loop can check that a refused
        // build leaves it byte for byte. It also checks that no target ".part" file is left
        // behind.
        QDir().mkpath(QFileInfo(s.target()).absolutePath());
        s.write("Rpts/Report.mdb", "previous");
        int code = 0;
        QString err;
        run({"--schema", schema, "--table", csv, "--out", s.target()}, &code, &err);
        EXPECT_EQ(code, 1) << err.toStdString();
        EXPECT_TRUE(err.contains(s.dir.filePath(QString::fromLatin1(c.file)) + QString::fromUtf8(c.expect)))
            << err.toStdString();
        QFile f(s.target());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "previous");
        EXPECT_FALSE(QFile::exists(s.target() + ".part"));
    }
}

} // namespace

namespace {

// The four-column primary key means each language, animal, stage and item may appear only once
// after expansion.
const char *kGroupedSchema = "PRAGMA user_version = 2;\n"
                             "CREATE TABLE Static_Advice (Lang TEXT NOT NULL, AnimalID TEXT NOT NULL, StageID TEXT NOT NULL,\n"
                             "    Item INTEGER NOT NULL, Low TEXT, High TEXT, PRIMARY KEY (Lang, AnimalID, StageID, Item));\n";

// Two animals with two stages each; the stage "Late" belongs to both.
const char *kPairs = "AnimalID,StageID,WeightID\n"
                     "Ewe,Maint,W50\nEwe,Maint,W60\nEwe,Late,W50\nLamb,Grow,W20\nLamb,Late,W20\n";

// Rows are read in rowid order, i.e. the order the tool inserted them, which is what the expansion
// test checks. NULLs come back as empty strings, and an unopenable file gives an empty list.
QList<QStringList> advice(const QString &path)
{
    QList<QStringList> out;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        if (!db.open())
            return out;
        QSqlQuery q(db);
        q.exec("SELECT Lang, AnimalID, StageID, Item, Low, High FROM Static_Advice ORDER BY rowid");
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 6; ++i)
                row << q.value(i).toString();
            out << row;
        }
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

} // namespace

// A grouped source is expanded over every animal and stage of the
// requirement table: the row naming both wins over a row naming one of
// them, which wins over "*,*"; rows come in the key's order.
TEST(ReportDbTool, ExpandsGroupedTablesOverAnimalsAndStages)
{
    Sources s;
    const QString schema = s.write("schema.sql", QString::fromLatin1(kGroupedSchema));
    const QString pairs = s.write("requirements.csv", QString::fromLatin1(kPairs));
    const QString grouped = s.write("Static_Advice.grouped.csv",
                                    "Lang,AnimalID,StageID,Item,Low,High\n"
                                    "en,*,*,1,low,high\n"
                                    "en,*,Late,1,low late,high late\n"
                                    "en,Lamb,*,1,low lamb,high lamb\n"
                                    "en,Lamb,Late,1,low lamb late,high lamb late\n"
                                    "en,*,*,2,low 2,high 2\n"
                                    "fr,*,*,1,bas,haut\n"
                                    "fr,*,*,2,bas 2,haut 2\n");
    int code = 0;
    QString err;
    run({"--schema", schema, "--grouped-table", grouped, "--pairs", pairs, "--out", s.target()}, &code, &err);
    ASSERT_EQ(code, 0) << err.toStdString();
    const QList<QStringList> rows = advice(s.target());
    // The requirement table names four distinct pairs (Ewe/Maint is listed twice), which gives 2
    // languages × 4 pairs × 2 items = 16 rows.
    ASSERT_EQ(rows.size(), 2 * 4 * 2);
    // The order follows the requirement table rather than sorting: Ewe/Maint comes before
    // Ewe/Late, and within a pair item 1 precedes item 2. All eight "en" rows precede the "fr"
    // rows.
    EXPECT_EQ(rows[0], QStringList({"en", "Ewe", "Maint", "1", "low", "high"}));
    EXPECT_EQ(rows[1], QStringList({"en", "Ewe", "Maint", "2", "low 2", "high 2"}));
    // Ewe/Late is matched by "*,*" and "*,Late"; the one naming the stage wins.
    EXPECT_EQ(rows[2], QStringList({"en", "Ewe", "Late", "1", "low late", "high late"}));
    EXPECT_EQ(rows[4], QStringList({"en", "Lamb", "Grow", "1", "low lamb", "high lamb"}));
    // All four "en" item-1 rows match Lamb/Late; "Lamb,Late" names both and wins.
    EXPECT_EQ(rows[6], QStringList({"en", "Lamb", "Late", "1", "low lamb late", "high lamb late"}));
    EXPECT_EQ(rows[8], QStringList({"fr", "Ewe", "Maint", "1", "bas", "haut"}));
}

TEST(ReportDbTool, RefusesFaultyGroupedSources)
{
    struct Case
    {
        const char *what;
        const char *csv;
        const char *expect;
    };
    // The first case has "Lamb,*" and "*,Late", which match Lamb/Late equally, with no row naming
    // both, so the choice is ambiguous. "no row for a pair" covers only Ewe, and the first
    // uncovered pair reported is Lamb/Grow. In "a pair that does not exist", Ewe and Grow each
    // exist but never together.
    const Case cases[] = {
        {"an animal row and a stage row for one pair",
         "Lang,AnimalID,StageID,Item,Low,High\nen,*,*,1,a,b\nen,Lamb,*,1,c,d\nen,*,Late,1,e,f\n",
         ":4: this row and the row of line 3 both apply to Lamb, Late"},
        {"no row for a pair", "Lang,AnimalID,StageID,Item,Low,High\nen,Ewe,*,1,a,b\n",
         ": no row applies to Lang en, Item 1, AnimalID Lamb, StageID Grow"},
        {"an item missing in one language",
         "Lang,AnimalID,StageID,Item,Low,High\nen,*,*,1,a,b\nen,*,*,2,a,b\nfr,*,*,1,a,b\n",
         ": no row applies to Lang fr, Item 2, AnimalID Ewe, StageID Maint"},
        {"an empty text", "Lang,AnimalID,StageID,Item,Low,High\nen,*,*,1,a,\n", ":2: column High is empty"},
        {"an unknown animal", "Lang,AnimalID,StageID,Item,Low,High\nen,*,*,1,a,b\nen,Ram,*,1,a,b\n",
         ":3: AnimalID \"Ram\" is no animal of the requirement table"},
        {"an unknown stage", "Lang,AnimalID,StageID,Item,Low,High\nen,*,*,1,a,b\nen,*,Flush,1,a,b\n",
         ":3: StageID \"Flush\" is no stage of the requirement table"},
        {"a pair that does not exist", "Lang,AnimalID,StageID,Item,Low,High\nen,*,*,1,a,b\nen,Ewe,Grow,1,a,b\n",
         ":3: the requirement table has no stage \"Grow\" for \"Ewe\""},
        {"a row repeated", "Lang,AnimalID,StageID,Item,Low,High\nen,*,*,1,a,b\nen,*,*,1,c,d\n",
         ":3: repeats the row of line 2"},
        {"a short row", "Lang,AnimalID,StageID,Item,Low,High\nen,*,*,1,a\n", ":2: the row has 5 fields, the header 6"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Sources s;
        const QString schema = s.write("schema.sql", QString::fromLatin1(kGroupedSchema));
        const QString pairs = s.write("requirements.csv", QString::fromLatin1(kPairs));
        const QString grouped = s.write("Static_Advice.grouped.csv", QString::fromUtf8(c.csv));
        QDir().mkpath(QFileInfo(s.target()).absolutePath());
        s.write("Rpts/Report.mdb", "previous");
        int code = 0;
        QString err;
        run({"--schema", schema, "--grouped-table", grouped, "--pairs", pairs, "--out", s.target()}, &code, &err);
        EXPECT_EQ(code, 1) << err.toStdString();
        // Every fault here is reported against the grouped file, so its path is used directly.
        EXPECT_TRUE(err.contains(grouped + QString::fromUtf8(c.expect))) << err.toStdString();
        QFile f(s.target());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "previous");
    }
}

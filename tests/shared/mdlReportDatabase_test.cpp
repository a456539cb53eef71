// The user's copy of the report database: made from the shipped file when
// missing, renewed when older or damaged, kept otherwise.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "foundation/clsGlobal.h"
#include "platform/Failure.h"
#include "shared/ReportTexts.h"
#include "shared/mdlReportDatabase.h"
#include "support/PartialWrite.h"
#include "support/TestEnv.h"

namespace {

// Runs statements on a database file (created when missing).
void sql(const QString &path, const QStringList &statements)
{
    // A fresh connection name for each call keeps calls apart; the inner block destroys the
    // database and query objects before removeDatabase, as Qt requires of a connection it removes.
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString &s : statements) {
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(s)) << s.toStdString();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

bool hasTable(const QString &path, const QString &table)
{
    const QString name = QUuid::createUuid().toString();
    bool found = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // sqlite_master lists every named object, so a match here means the table exists; a file
        // that does not open, or is no database, makes exec fail and gives false.
        q.prepare("SELECT 1 FROM sqlite_master WHERE name = ?");
        q.addBindValue(table);
        found = q.exec() && q.next();
    }
    QSqlDatabase::removeDatabase(name);
    return found;
}

class ReportDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The paths are read only after setAppPath, and the Rpts folder is made first so sql() can
        // create the shipped file in it.
        ruvtest::TestEnv::clearSettings();
        ASSERT_TRUE(app.isValid());
        QDir(app.path()).mkpath("Rpts");
        clsGlobal().setAppPath(app.path());
        shipped = mdlReportDatabase::ShippedPath();
        user = clsGlobal::RptDatabasePathAndName();
        QFile::remove(user);
        // The shipped file is version 3 and holds Rpt_New, so Rpt_New in the user's copy shows it
        // was copied from the shipped file.
        sql(shipped, {"PRAGMA user_version = 3", "CREATE TABLE Rpt_New (A TEXT)"});
    }
    void TearDown() override { QFile::remove(user); }

    QTemporaryDir app;
    QString shipped, user;
};

TEST_F(ReportDatabase, CopyMadeRenewedOrKept)
{
    struct Case
    {
        const char *what;
        int userVersion;  // -1: no copy; 0: a file that is no database
        bool renewed;
    };
    // Version 2 is below the shipped 3 and is renewed; 3 and 4 are kept, so Version then reads 3
    // or 4 from the user's own file.
    const Case cases[] = {
        {"missing", -1, true}, {"older", 2, true}, {"damaged", 0, true}, {"same", 3, false}, {"newer", 4, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(user);
        if (c.userVersion > 0) {
            // The Mine table stands for the user's own content in a kept copy.
            sql(user, {QStringLiteral("PRAGMA user_version = %1").arg(c.userVersion), "CREATE TABLE Mine (A TEXT)"});
        } else if (c.userVersion == 0) {
            QFile f(user);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // 2048 bytes of text make a file that exists but is no SQLite database.
            f.write(QByteArray(2048, 'x'));
        }
        EXPECT_EQ(mdlReportDatabase::Ensure(), user);
        EXPECT_EQ(hasTable(user, "Rpt_New"), c.renewed);
        EXPECT_EQ(mdlReportDatabase::Version(user), c.renewed ? 3 : c.userVersion);
    }
}

TEST_F(ReportDatabase, MissingShippedFileIsAFailureAndTouchesNothing)
{
    sql(user, {"PRAGMA user_version = 1", "CREATE TABLE Mine (A TEXT)"});
    // With the user's copy at version 1 and older than nothing, Ensure still throws, and the copy
    // keeps its Mine table; Version of a missing file reads 0.
    QFile::remove(shipped);
    EXPECT_THROW(mdlReportDatabase::Ensure(), Failure);
    EXPECT_TRUE(hasTable(user, "Mine"));
    EXPECT_EQ(mdlReportDatabase::Version(shipped), 0);
}

// Renewing an older copy where the disk fills partway: the renewal fails, the
// old copy stays byte for byte and no temporary file is left beside it.
TEST_F(ReportDatabase, ARenewalThatStopsPartwayKeepsTheOldCopy)
{
    const QString folder = QFileInfo(user).absolutePath();
    // Each case caps how many bytes the renewal may write, the caps set from the shipped file's
    // size, and c.written says whether the copy should be completed under that cap.
    for (const auto &c : ruvtest::PartialWrite::Cases(QFileInfo(shipped).size())) {
        SCOPED_TRACE(c.what);
        QFile::remove(user);
        sql(user, {"PRAGMA user_version = 2", "CREATE TABLE Mine (A TEXT)"});
        QFile userFile(user);
        ASSERT_TRUE(userFile.open(QIODevice::ReadOnly));
        // The old copy's bytes are read before the renewal so a failed one can be compared with
        // them.
        const QByteArray old = userFile.readAll();
        userFile.close();
        // The folder's entries before and after must match, so a failed renewal leaves no extra
        // file behind.
        const QStringList before = ruvtest::PartialWrite::Entries(folder);

        const QString outcome = ruvtest::PartialWrite::Outcome(c.limit, [] { mdlReportDatabase::Ensure(); });
        // A failed renewal's outcome is the 75 prefix and the DatabaseNotWritten message filled
        // with the user's path.
        const QString expected = c.written
            ? QStringLiteral("written")
            : QStringLiteral("75 ") + ReportTexts::Get(ReportTexts::DatabaseNotWritten).arg(user);
        EXPECT_EQ(outcome.toStdString(), expected.toStdString());
        EXPECT_EQ(hasTable(user, "Rpt_New"), c.written);
        if (!c.written) {
            ASSERT_TRUE(userFile.open(QIODevice::ReadOnly));
            EXPECT_TRUE(userFile.readAll() == old) << "the old copy, byte for byte";
            userFile.close();
        }
        EXPECT_EQ(ruvtest::PartialWrite::Entries(folder), before);
    }
}

// The report database the build ships: a version and the report tables.
TEST(ShippedReportDatabase, HoldsTheReportTables)
{
    // This reads the file built with the application, not the one SetUp writes in the temporary
    // folder.
    const QString path = ruvtest::TestEnv::appDir() + "/Rpts/Report.mdb";
    EXPECT_GE(mdlReportDatabase::Version(path), 1);
    for (const char *t : {"Rpt_RationHeader", "Rpt_RationDetail", "Rpt_Feed"})
        EXPECT_TRUE(hasTable(path, t)) << t;
}

} // namespace

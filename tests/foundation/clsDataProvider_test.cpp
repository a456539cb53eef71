/*
 * Exercises clsDataProvider against a small SQLite feed database that SetUp builds afresh for each
 * test in a temporary folder. Each test points a provider at that file, runs SQL through
 * GetRecordset and QryExecute, and checks how RowSet moves between rows, filters and writes back,
 * how transactions begin, commit and roll back, and how detached and attached sets outlive the
 * connection or not. Failures are shown in message boxes, which ScriptedDialogs answers and
 * records so that the box text and the caller's result can both be checked. The count helper uses
 * a fresh provider instance, so it reads what the file holds through a connection of its own.
 */
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

using ruvtest::ScriptedDialogs;

namespace {

// A small feed database in a temporary folder.
class DataProviderTest : public ::testing::Test
{
protected:
    // Settings are cleared first because some tests store a database path through clsGlobal and
    // others rely on whatever the settings hold.
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("feeds.rvd");
        {
            // The setup uses its own connection name, and the inner block destroys db and q before
            // removeDatabase, since Qt warns and keeps the connection while a QSqlDatabase or
            // query still refers to it.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "setup");
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // AUTOINCREMENT numbers the two inserted feeds 1 and 2, so the next added row gets 3,
            // which AttachedSetWritesAddedAndChangedRowsInTheTransaction checks; DateCreated is
            // left null in both rows.
            ASSERT_TRUE(q.exec("CREATE TABLE tbFeedNRC (FeedID INTEGER PRIMARY KEY AUTOINCREMENT, FeedType TEXT, "
                               "DMPerc REAL, CP REAL, DateCreated TEXT)"));
            ASSERT_TRUE(q.exec("CREATE TABLE tbFeedDescNRC (FeedID INTEGER, LanguageID TEXT, Desc TEXT)"));
            ASSERT_TRUE(q.exec("INSERT INTO tbFeedNRC (FeedType, DMPerc, CP) VALUES ('Forage', 88.5, 12.25)"));
            // The null CP of feed 2 is what lets RowSetReadsFieldsByNameWithNullTests see Number
            // return an empty optional.
            ASSERT_TRUE(q.exec("INSERT INTO tbFeedNRC (FeedType, DMPerc, CP) VALUES ('Energy', 89, NULL)"));
            // The description table has no key: four rows, one per feed and language, which the
            // filters and counts below rely on.
            ASSERT_TRUE(q.exec("INSERT INTO tbFeedDescNRC VALUES (1, 'English', 'Alfalfa hay'), "
                               "(1, 'French', 'Foin de luzerne'), (2, 'English', 'Barley'), (2, 'French', 'Orge')"));
            db.close();
        }
        QSqlDatabase::removeDatabase("setup");
    }

    // A provider of its own reads through a separate connection, so the count shows what is stored
    // in the file and not what another provider has left uncommitted.
    int count(const QString &table)
    {
        clsDataProvider dp;
        dp.setDatabasePathAndName(path);
        RowSet rs = dp.GetRecordset("SELECT count(*) AS n FROM " + table, 0, true);
        return int(rs.Integer("n"));
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(DataProviderTest, ConnectsToTheFeedDatabaseOfTheSettingsByDefault)
{
    // The temporary clsGlobal stores the path in the settings; a provider given no path falls back
    // to it, and it does not connect until Connect is called.
    clsGlobal().setDatabasePathAndName(path);
    clsDataProvider dp;
    EXPECT_FALSE(dp.IsConnected());
    EXPECT_TRUE(dp.Connect());
    EXPECT_TRUE(dp.IsConnected());
    EXPECT_EQ(dp.DatabasePath(), path);
}

TEST_F(DataProviderTest, AGivenPathWinsOverTheSettings)
{
    // The settings name a file that does not exist, so the query can only succeed through the path
    // given to the provider, and GetRecordset connects by itself.
    clsGlobal().setDatabasePathAndName(dir.filePath("elsewhere.rvd"));
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    RowSet rs = dp.GetRecordset("SELECT FeedType FROM tbFeedNRC ORDER BY FeedID", 0, true);
    ASSERT_FALSE(rs.isNull());
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Text("FeedType"), "Forage");
}

TEST_F(DataProviderTest, RowSetReadsFieldsByNameWithNullTests)
{
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    RowSet rs = dp.GetRecordset("SELECT * FROM tbFeedNRC ORDER BY FeedID", clsDataProvider::adOpenForwardOnly, true);
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_FALSE(rs.Eof());
    EXPECT_EQ(rs.Integer("FeedID"), 1);
    EXPECT_EQ(rs.Text("feedtype"), "Forage");  // names are not case-sensitive
    EXPECT_DOUBLE_EQ(*rs.Number("CP"), 12.25);
    EXPECT_TRUE(rs.IsNull("DateCreated"));
    rs.MoveNext();
    EXPECT_EQ(rs.Text("FeedType"), "Energy");
    EXPECT_TRUE(rs.IsNull("CP"));
    EXPECT_FALSE(rs.Number("CP").has_value());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // After the last MoveNext there is no current row, so Value throws; MoveFirst brings row 1
    // back, so the second throw comes from the unknown field name alone.
    EXPECT_THROW(rs.Value("CP"), Failure);   // no current row
    rs.MoveFirst();
    EXPECT_THROW(rs.Value("Nope"), Failure); // no such field
}

TEST_F(DataProviderTest, AnApostropheRoundTripsThroughABoundParameter)
{
    // The text holds quotes and a second statement; bound as a parameter it is stored verbatim,
    // and a count of 5 (the four rows plus this one) shows the table survived.
    const QString name = "Brewers' grains'); DROP TABLE tbFeedDescNRC; --";
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    dp.QryExecute("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, Desc) VALUES (?, ?, ?)", {3, "English", name});
    RowSet rs = dp.GetRecordset("SELECT Desc FROM tbFeedDescNRC WHERE Desc = ?", 0, true, {name});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Text("Desc"), name);
    EXPECT_EQ(count("tbFeedDescNRC"), 5);
}

TEST_F(DataProviderTest, CommitKeepsAndALaterRollbackChangesNothing)
{
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    EXPECT_EQ(dp.TransBegin(), 1);
    EXPECT_TRUE(dp.InTransaction());
    EXPECT_FALSE(dp.Committed());
    // A Jet-style DELETE with a table star is accepted; it removes the two descriptions of feed 2,
    // leaving 2 of the 4 rows.
    dp.QryExecute("DELETE tbFeedDescNRC.* FROM tbFeedDescNRC WHERE FeedID = ?", {2});
    dp.TransCommit();
    // After TransCommit the provider still reports a transaction and marks it committed, so the
    // rollback that follows finds nothing left to undo.
    EXPECT_TRUE(dp.InTransaction());
    EXPECT_TRUE(dp.Committed());
    dp.TransRollback();
    EXPECT_FALSE(dp.InTransaction());
    EXPECT_FALSE(dp.Committed());
    dp.DiscardCNX();
    EXPECT_EQ(count("tbFeedDescNRC"), 2);
}

TEST_F(DataProviderTest, RollbackUndoesTheChanges)
{
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    dp.TransBegin();
    dp.QryExecute("DELETE FROM tbFeedNRC");
    dp.QryExecute("INSERT INTO tbFeedNRC (FeedType) VALUES (?)", {"Mineral"});
    // The rollback brings back both deleted rows and drops the Mineral insert, leaving the
    // original 2.
    dp.TransRollback();
    EXPECT_FALSE(dp.InTransaction());
    EXPECT_EQ(count("tbFeedNRC"), 2);
    // A new transaction after a commit begins afresh.
    dp.TransBegin();
    dp.QryExecute("INSERT INTO tbFeedNRC (FeedType) VALUES (?)", {"Mineral"});
    dp.TransCommit();
    // A new TransBegin after a commit clears the committed mark, so this rollback undoes only
    // Protein: 2 rows plus the committed Mineral gives 3.
    dp.TransBegin();
    EXPECT_FALSE(dp.Committed());
    dp.QryExecute("INSERT INTO tbFeedNRC (FeedType) VALUES (?)", {"Protein"});
    dp.TransRollback();
    dp.DiscardCNX();
    EXPECT_EQ(count("tbFeedNRC"), 3);
}

TEST_F(DataProviderTest, CommitWithoutBeginDoesNothing)
{
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    // Commit and rollback without TransBegin open no connection and report no box.
    dp.TransCommit();
    EXPECT_FALSE(dp.Committed());
    EXPECT_FALSE(dp.IsConnected());
    dp.TransRollback();
    dp.DiscardCNX();  // never connected: nothing happens
}

TEST_F(DataProviderTest, DetachedSetOutlivesTheConnectionAttachedOneDoesNot)
{
    RowSet detached, attached;
    {
        clsDataProvider dp;
        dp.setDatabasePathAndName(path);
        // Mode 3 with a detached set copies the rows, so they stay readable after DiscardCNX.
        detached = dp.GetRecordset("SELECT * FROM tbFeedDescNRC", 3, true);
        dp.DiscardCNX();
        EXPECT_FALSE(dp.IsConnected());
        EXPECT_EQ(detached.RecordCount(), 4);
        // An attached set needs the connection, so asking for one reconnects the provider that was
        // just discarded.
        attached = dp.GetRecordset("SELECT * FROM tbFeedDescNRC", 3, false);  // connects again
        EXPECT_TRUE(dp.IsConnected());
        EXPECT_TRUE(attached.IsOpen());
    }
    // Releasing the provider closes the attached set it handed out last.
    EXPECT_FALSE(attached.IsOpen());
    // Once the provider is destroyed, the attached set is closed and reading its row count throws.
    EXPECT_THROW(attached.RecordCount(), Failure);
    EXPECT_TRUE(detached.IsOpen());
    // Filter keeps the rows whose field matches, in table order: feed 1 French, then feed 2
    // French; ClearFilter brings all four back.
    detached.Filter("LanguageID", "French");
    EXPECT_EQ(detached.RecordCount(), 2);
    EXPECT_EQ(detached.Text("Desc"), "Foin de luzerne");
    detached.MoveNext();
    EXPECT_EQ(detached.Text("Desc"), "Orge");
    detached.ClearFilter();
    EXPECT_EQ(detached.RecordCount(), 4);
}

TEST_F(DataProviderTest, DetachedLastSetStaysReadableAfterTheProviderIsGone)
{
    RowSet rs;
    {
        clsDataProvider dp;
        dp.setDatabasePathAndName(path);
        // The provider is destroyed at the end of the block; the detached set still holds both
        // descriptions of feed 2.
        rs = dp.GetRecordset("SELECT Desc FROM tbFeedDescNRC WHERE FeedID = ?", 0, true, {2});
    }
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST_F(DataProviderTest, AttachedSetWritesAddedAndChangedRowsInTheTransaction)
{
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    dp.TransBegin();
    // FeedID 0 matches nothing, giving an empty attached set whose columns come from both joined
    // tables; AddNew then fills only tbFeedNRC fields, and UpdateBatch inserts the row and reads
    // back its new key 3.
    RowSet rs = dp.GetRecordset("SELECT tbFeedNRC.*, tbFeedDescNRC.Desc FROM tbFeedNRC INNER JOIN tbFeedDescNRC ON "
                                "tbFeedNRC.FeedID = tbFeedDescNRC.FeedID WHERE tbFeedNRC.FeedID = ? AND "
                                "tbFeedDescNRC.LanguageID = ?",
                                3, false, {0, "English"});
    ASSERT_TRUE(rs.IsOpen());
    EXPECT_TRUE(rs.Eof());
    rs.AddNew();
    rs.SetValue("FeedType", "Protein");
    rs.SetValue("DMPerc", 90.0);
    rs.SetValue("CP", QVariant());  // null
    rs.UpdateBatch();
    const qint64 newId = rs.Integer("FeedID");
    EXPECT_EQ(newId, 3);  // the new key comes back
    dp.TransCommit();

    // The French join row of feed 1 is edited; UpdateBatch writes the CP change into tbFeedNRC,
    // which the check of row 1 further down reads as 14.5.
    RowSet edit = dp.GetRecordset("SELECT tbFeedNRC.*, tbFeedDescNRC.Desc FROM tbFeedNRC INNER JOIN tbFeedDescNRC ON "
                                  "tbFeedNRC.FeedID = tbFeedDescNRC.FeedID WHERE tbFeedNRC.FeedID = ? AND "
                                  "tbFeedDescNRC.LanguageID = ?",
                                  3, false, {1, "French"});
    ASSERT_EQ(edit.RecordCount(), 1);
    edit.SetValue("CP", 14.5);
    edit.UpdateBatch();

    // Rows of a table without a key are found by their old values.
    RowSet names = dp.GetRecordset("SELECT * FROM tbFeedDescNRC WHERE FeedID = ?", 3, false, {2});
    // The filter leaves the French row of feed 2; since the table has no key, UpdateBatch finds
    // the row to change by its old values, and the English Barley row stays as it was.
    names.Filter("LanguageID", "French");
    names.SetValue("Desc", "Orge d'hiver");
    names.UpdateBatch();
    // The connection is discarded before the checks, which use a separate provider so that they
    // read what reached the file.
    dp.DiscardCNX();

    clsDataProvider check;
    check.setDatabasePathAndName(path);
    RowSet r = check.GetRecordset("SELECT * FROM tbFeedNRC ORDER BY FeedID", 0, true);
    r.MoveLast();
    EXPECT_EQ(r.Text("FeedType"), "Protein");
    EXPECT_TRUE(r.IsNull("CP"));
    RowSet one = check.GetRecordset("SELECT CP FROM tbFeedNRC WHERE FeedID = 1", 0, true);
    EXPECT_DOUBLE_EQ(*one.Number("CP"), 14.5);
    RowSet desc = check.GetRecordset("SELECT Desc FROM tbFeedDescNRC WHERE FeedID = 2 ORDER BY LanguageID", 0, true);
    EXPECT_EQ(desc.Text("Desc"), "Barley");
    desc.MoveNext();
    EXPECT_EQ(desc.Text("Desc"), "Orge d'hiver");
}

TEST_F(DataProviderTest, ADetachedSetCannotBeWrittenBack)
{
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    // The set is detached, so it has no connection to write through, and UpdateBatch throws
    // Failure.
    RowSet rs = dp.GetRecordset("SELECT * FROM tbFeedNRC", 3, true);
    rs.SetValue("CP", 1.0);
    EXPECT_THROW(rs.UpdateBatch(), Failure);
}

TEST_F(DataProviderTest, JetDateLiteralsAreAccepted)
{
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    // A Jet literal between hashes, in month/day/year form, is rewritten to year-month-day text
    // before SQLite runs the statement.
    dp.QryExecute("UPDATE tbFeedNRC SET DateCreated = #12/31/2024 13:05:00# WHERE FeedID = 1");
    RowSet rs = dp.GetRecordset("SELECT DateCreated FROM tbFeedNRC WHERE FeedID = 1", 0, true);
    EXPECT_EQ(rs.Text("DateCreated"), "2024-12-31 13:05:00");
    dp.QryExecute("UPDATE tbFeedNRC SET FeedType = 'A#B' WHERE FeedID = 2");  // quoted text is left alone
    RowSet t = dp.GetRecordset("SELECT FeedType FROM tbFeedNRC WHERE FeedID = 2", 0, true);
    EXPECT_EQ(t.Text("FeedType"), "A#B");
}

TEST_F(DataProviderTest, AMissingFileIsReportedClearlyAndNeverCreated)
{
    ScriptedDialogs dialogs;
    // The scripted box answers Ignore, so Connect goes on past the report and then fails its own
    // connection test.
    dialogs.answerMsgBox(vb::vbIgnore);
    const QString missing = dir.filePath("nope/missing.rvd");
    clsDataProvider dp;
    dp.setDatabasePathAndName(missing);
    EXPECT_FALSE(dp.Connect());  // Ignore goes on to the state test, which fails
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString box = dialogs.messages()[0];
    EXPECT_TRUE(box.contains("Module: clsDataProvider")) << box.toStdString();
    EXPECT_TRUE(box.contains(QString::fromUtf8("Procédure: Connect")));
    // The box names the path in full, and the missing folder and file are not created by the
    // attempt.
    EXPECT_TRUE(box.contains("Could not find file '" + missing + "'")) << box.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(DataProviderTest, AFileThatIsNoDatabaseIsReported)
{
    const QString junk = dir.filePath("junk.rvd");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 4096 bytes of one letter carry no SQLite header, so the provider reports the file as no
        // Ruvanta database.
        f.write(QByteArray(4096, 'x'));
    }
    ScriptedDialogs dialogs;
    dialogs.answerMsgBox(vb::vbCancel);
    clsDataProvider dp;
    dp.setDatabasePathAndName(junk);
    EXPECT_FALSE(dp.Connect());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("is not a Ruvanta database"));
}

TEST_F(DataProviderTest, WorkOnADatabaseThatDoesNotOpenIsReportedOnceAndRunsNothing)
{
    // The first half of a real feed database.
    QFile master(ruvtest::TestEnv::appDir() + "/DB/Sheep.mdb");
    ASSERT_TRUE(master.open(QIODevice::ReadOnly));
    // Cutting a real database in half leaves a file that SQLite finds malformed once the provider
    // tries to use it.
    const QByteArray half = master.readAll().left(int(master.size() / 2));
    const QString damaged = dir.filePath("half.rvd");
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(half);
    }
    // Both Ignore and Cancel are tried, and the outcome must be the same for each.
    for (const int answer : {vb::vbIgnore, vb::vbCancel}) {
        SCOPED_TRACE(answer);
        ScriptedDialogs dialogs;
        dialogs.defaultMsgBox(answer);
        clsDataProvider dp;
        dp.setDatabasePathAndName(damaged);
        // Each unit of work tries to connect once, says why it cannot, and goes no further.
        EXPECT_TRUE(dp.GetRecordset("SELECT COUNT(*) AS n FROM tbFeedNRC", 0, true).isNull());
        dp.QryExecute("UPDATE tbFeedNRC SET Cost = 1");
        EXPECT_EQ(dp.TransBegin(), 0);
        EXPECT_FALSE(dp.InTransaction());
        const QStringList boxes = dialogs.failureBoxes();
        // Each of the three calls tries Connect once and reports one box of its own, so three
        // boxes mean no call went further or reported twice; the file bytes are checked afterwards
        // to show nothing was written.
        ASSERT_EQ(boxes.size(), 3) << boxes.join("\n").toStdString();
        for (const QString &box : boxes) {
            EXPECT_TRUE(box.contains(QString::fromUtf8("Procédure: Connect"))) << box.toStdString();
            EXPECT_TRUE(box.contains(damaged)) << box.toStdString();
            EXPECT_TRUE(box.contains("malformed")) << box.toStdString();
        }
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), half);
    }
}

TEST_F(DataProviderTest, RetryOnAFailedQueryRunsItAgain)
{
    ScriptedDialogs dialogs;
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    int boxes = 0;
    // The first box creates the missing table through another provider and answers Retry; any
    // later box answers Cancel, so a second failure would show up as two boxes.
    dialogs.onMsgBox([&](const ScriptedDialogs::Call &) {
        // The first answer creates the missing table and retries.
        if (++boxes == 1) {
            clsDataProvider fix;
            fix.setDatabasePathAndName(path);
            fix.QryExecute("CREATE TABLE Later (X INTEGER)");
            return vb::vbRetry;
        }
        return vb::vbCancel;
    });
    // The query fails once, is retried after the table exists and then succeeds: one box, and an
    // open set with no rows.
    RowSet rs = dp.GetRecordset("SELECT * FROM Later", 0, true);
    EXPECT_EQ(boxes, 1);
    ASSERT_FALSE(rs.isNull());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.Eof());
}

TEST_F(DataProviderTest, AFailedQueryLeftByTheUserReturnsNoRowSet)
{
    ScriptedDialogs dialogs;
    dialogs.answerMsgBox(vb::vbCancel);
    clsDataProvider dp;
    dp.setDatabasePathAndName(path);
    // Cancel gives a null RowSet; the box names GetRecordset and SQLite as the source.
    RowSet rs = dp.GetRecordset("SELECT * FROM NoSuchTable", 0, true);
    EXPECT_TRUE(rs.isNull());
    EXPECT_TRUE(dialogs.messages()[0].contains(QString::fromUtf8("Procédure: GetRecordset")));
    EXPECT_TRUE(dialogs.messages()[0].contains("Source: SQLite"));

    dialogs.answerMsgBox(vb::vbIgnore);
    // Ignore gives a RowSet that is not null but not open.
    RowSet ignored = dp.GetRecordset("SELECT * FROM NoSuchTable", 0, true);
    EXPECT_FALSE(ignored.isNull());
    EXPECT_FALSE(ignored.IsOpen());  // the caller's use of it then fails in the caller
}

// A statement refused by a full database is reported. SQLite then ends the
// transaction itself, or undoes that statement alone and keeps it open; either
// way the rollback that follows leaves the database as it was before the
// transaction, and says nothing more.
TEST_F(DataProviderTest, RollbackAfterAFullDatabaseUndoesTheTransactionWithoutASecondBox)
{
    struct Case
    {
        const char *what;
        const char *refused;
    };
    const Case cases[] = {
        {"one row: the transaction is over",
         "INSERT INTO tbFeedDescNRC (FeedID, LanguageID, Desc) VALUES (2, 'Spanish', randomblob(200000))"},
        {"rows of a query: only the statement is undone", "UPDATE tbFeedDescNRC SET Desc = randomblob(100000)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedDialogs dialogs;
        dialogs.defaultMsgBox(vb::vbIgnore);
        clsDataProvider dp;
        dp.setDatabasePathAndName(path);
        ASSERT_EQ(dp.TransBegin(), 1);
        // The page count is read inside the transaction and then set as max_page_count, so any
        // statement that would make the file grow is refused as full.
        const qint64 pages = dp.GetRecordset("PRAGMA page_count", 0, true).Integer("page_count");
        dp.QryExecute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));  // the file may not grow
        // This small insert fits in the existing pages; the counts of 2 after the rollback show it
        // was undone in both cases.
        dp.QryExecute("INSERT INTO tbFeedNRC (FeedType) VALUES (?)", {"Mineral"});
        dp.QryExecute(c.refused);
        dp.TransRollback();
        const QStringList boxes = dialogs.failureBoxes();
        // Only the refused statement raises a box; the rollback that follows adds none.
        ASSERT_EQ(boxes.size(), 1) << boxes.join("\n").toStdString();
        EXPECT_TRUE(boxes[0].contains(QString::fromUtf8("Procédure: QryExecute"))) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains("full")) << boxes[0].toStdString();
        EXPECT_FALSE(dp.InTransaction());
        // Read on the same connection, which would still see a row it had not rolled back.
        EXPECT_EQ(dp.GetRecordset("SELECT count(*) AS n FROM tbFeedNRC", 0, true).Integer("n"), 2);
        EXPECT_EQ(dp.GetRecordset("SELECT count(*) AS n FROM tbFeedDescNRC WHERE length(Desc) > 100", 0, true)
                      .Integer("n"),
                  0);
    }
}

TEST_F(DataProviderTest, ConnectionsAreSeparatePerInstance)
{
    clsDataProvider a, b;
    a.setDatabasePathAndName(path);
    b.setDatabasePathAndName(path);
    // Each instance has its own connection name, so the row that a inserts and rolls back is never
    // seen by b, which counts the original 2.
    EXPECT_NE(a.ConnectionName(), b.ConnectionName());
    a.TransBegin();
    a.QryExecute("INSERT INTO tbFeedNRC (FeedType) VALUES (?)", {"Mineral"});
    a.TransRollback();
    RowSet rs = b.GetRecordset("SELECT count(*) AS n FROM tbFeedNRC", 0, true);
    EXPECT_EQ(rs.Integer("n"), 2);
}

} // namespace

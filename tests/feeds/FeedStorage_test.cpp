/*
 * Checks how a sheep feed record reads and writes the feed table and its name table, and what
 * survives when a step fails. The fixture writes rows with direct SQL beside the code under test,
 * and the checks read the tables back the same way. A ScriptedReporter answers each error box with
 * Ignore or Cancel and records the prompt. Some tests add SQLite triggers that abort certain
 * writes, to show that Save, Duplicate and FeedRename leave both tables and the snapshot as they
 * were. SetUp runs in French with metric units, so names given only in French fill every language
 * on a first save.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>

#include "ScriptedReporter.h"
#include "feeds/clsFeedSheep.h"
#include "foundation/clsDataProvider.h"
#include "foundation/clsGlobal.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace {

class FeedStorage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are cleared before the database is built, so the French and Metric settings
        // below are the only ones in force.
        ruvtest::TestEnv::clearSettings();
        db = std::make_unique<ruvtest::TempFeedDb>();
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        setLanguage("French");
        clsGlobal().setUnitFeedQty("Metric");
    }

    static void setLanguage(const QString &l) { clsGlobal().setLanguage(l); }

    // A feed row with its two name rows, written beside the code under test.
    qint32 insertFeed(const QString &english, const QString &french, const QString &filter = "User")
    {
        // Raw values are chosen to show rounding on load: cost 12345 in ten-thousandths, CP
        // 12.3449, Ca 0.126, Mg NULL for an absent value, and dry matter with four decimals.
        db->exec("INSERT INTO tbFeedNRC (FeedType, IsActive, Filter, DMPerc, DateCreated, Refusal, IFN, Cost,"
                 " CP, Ca, P, Mg, Memo) VALUES ('Forage', 0, ?, 23.4567, '2020-01-02T03:04:05.000', 5,"
                 " '1-23-456', 12345, 12.3449, 0.126, 7, NULL, 'note')",
                 {filter});
        // The new row's number is taken as the largest one, which holds as long as each test
        // inserts one feed at a time.
        const qint32 id = db->scalar("SELECT MAX(FeedID) FROM tbFeedNRC").toInt();
        db->exec("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, 'English', ?)", {id, english});
        db->exec("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, 'French', ?)", {id, french});
        return id;
    }

    QString storedName(qint32 id, const QString &language)
    {
        return db->scalar("SELECT \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = ?", {id, language})
            .toString();
    }
    int count(const QString &table, qint32 id)
    {
        // The table name is put into the text, not bound, because SQL placeholders cannot stand
        // for table names.
        return db->scalar(QString("SELECT COUNT(*) FROM %1 WHERE FeedID = ?").arg(table), {id}).toInt();
    }
    int feedRows() { return db->scalar("SELECT COUNT(*) FROM tbFeedNRC").toInt(); }
    int nameRows() { return db->scalar("SELECT COUNT(*) FROM tbFeedDescNRC").toInt(); }

    std::unique_ptr<ruvtest::TempFeedDb> db;
};

} // namespace

TEST_F(FeedStorage, LoadRoundsNutrientsToTwoDecimalsAndKeepsTheRest)
{
    const qint32 id = insertFeed("Hay", "Foin");
    clsFeedSheep f;
    f.setFeedID(id);
    f.Load();
    EXPECT_EQ(f.FeedID(), id);
    EXPECT_EQ(f.FeedType(), "Forage");
    EXPECT_EQ(f.Filter(), "User");
    EXPECT_EQ(f.IsActive(), 0);
    EXPECT_DOUBLE_EQ(f.DMPerc(), 23.4567);
    EXPECT_EQ(f.Refusal(), 5);
    EXPECT_EQ(f.IFN(), "1-23-456");
    EXPECT_EQ(f.DateCreated(), QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(f.Cost().raw(), 12345); // all four stored decimals, not a two-decimal currency
    // 12.3449 rounds once to 12.34; it is not first rounded to 12.345 and then up to 12.35.
    EXPECT_EQ(f.CP(), OptDouble(12.34));
    // 0.126 at two decimals is 0.13.
    EXPECT_EQ(f.Ca(), OptDouble(0.13));
    EXPECT_EQ(f.P(), OptDouble(7.0));
    EXPECT_FALSE(f.Mg().has_value());
    EXPECT_EQ(f.Memo(), std::optional<QString>("note"));
    EXPECT_EQ(f.Descs("English"), "Hay");
    EXPECT_EQ(f.Descs("French"), "Foin");
    EXPECT_FALSE(f.DataHasChanged());
}

TEST_F(FeedStorage, LoadOfAFeedThatIsNotThereOnlySetsDryMatter)
{
    const qint32 gone = insertFeed("Gone", "Parti");
    db->exec("DELETE FROM tbFeedNRC WHERE FeedID = ?", {gone});
    const qint32 noFrenchName = insertFeed("Hay", "Foin");
    db->exec("DELETE FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = 'French'", {noFrenchName});

    // The cases are a number that never existed, a negative number, a deleted feed, and a feed
    // with no name in the current language.
    for (qint32 id : {0, -1, gone, noFrenchName}) {
        clsFeedSheep f;
        f.setFeedID(id);
        f.Load();
        // Dry matter falls back to 100 while every other value stays at its default.
        EXPECT_EQ(f.DMPerc(), 100) << id;
        EXPECT_EQ(f.FeedID(), id);
        EXPECT_TRUE(f.FeedType().isEmpty());
        EXPECT_EQ(f.Descs("English"), "");
        EXPECT_FALSE(f.CP().has_value());
        // The snapshot is taken even when nothing was found.
        EXPECT_FALSE(f.DataHasChanged()) << "the snapshot is taken also when nothing was found";
    }
}

TEST_F(FeedStorage, FirstSaveAddsTheRowAndBothNameRows)
{
    // Allowing a second on each side keeps the creation-time check from failing when the clock
    // ticks during the save.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    clsFeedSheep f;
    f.setFeedType("Energy");
    f.setFilter("User");
    f.setIsActive(1);
    f.setDMPerc(88.123);
    f.setRefusal(3);
    f.setCost(0.1235);
    f.setCP(2.34567);
    f.setDE(-1.005);
    f.setMemo(QString("Memo with 'quotes'"));
    // Only the French name is given; the English row is stored with it too.
    f.setDescs("French", "Orge");
    const qint32 id = f.Save();
    ASSERT_GT(id, 0);
    EXPECT_EQ(f.FeedID(), id);
    EXPECT_FALSE(f.DataHasChanged());

    const auto row = db->rows("SELECT FeedType, IsActive, Filter, DMPerc, Refusal, Cost, CP, DE, TDN, Memo,"
                              " IFN, DateCreated FROM tbFeedNRC WHERE FeedID = ?", {id});
    ASSERT_EQ(row.size(), 1);
    const QVariantList &r = row[0];
    EXPECT_EQ(r[0].toString(), "Energy");
    EXPECT_EQ(r[1].toInt(), 1);
    EXPECT_EQ(r[2].toString(), "User");
    EXPECT_DOUBLE_EQ(r[3].toDouble(), 88.123); // dry matter is not rounded
    EXPECT_EQ(r[4].toInt(), 3);
    // 0.1235 is kept to four decimals as 1235 ten-thousandths.
    EXPECT_EQ(r[5].toLongLong(), 1235);        // 0.1235 in ten-thousandths
    // 2.34567 is stored rounded to 2.35.
    EXPECT_DOUBLE_EQ(r[6].toDouble(), 2.35);
    // The expectation puts -1.005 at -1.01, away from zero.
    EXPECT_DOUBLE_EQ(r[7].toDouble(), -1.01);
    EXPECT_TRUE(r[8].isNull());                // absent stays null, not 0
    EXPECT_EQ(r[9].toString(), "Memo with 'quotes'");
    // An IFN that was never set is stored as null.
    EXPECT_TRUE(r[10].isNull());
    const QDateTime created = QDateTime::fromString(r[11].toString(), Qt::ISODateWithMs);
    EXPECT_GE(created, before);
    EXPECT_LE(created, QDateTime::currentDateTime().addSecs(1));

    EXPECT_EQ(count("tbFeedDescNRC", id), 2);
    EXPECT_EQ(storedName(id, "English"), "Orge");
    // Both name rows carry the one name that was given.
    EXPECT_EQ(storedName(id, "French"), "Orge");
    // The record keeps its own values; only the table is rounded.
    EXPECT_EQ(f.CP(), OptDouble(2.34567));

    clsFeedSheep back;
    back.setFeedID(id);
    back.Load();
    EXPECT_EQ(back.Cost().raw(), 1235);
    // Reading back shows the rounded CP, while the saving record kept 2.34567.
    EXPECT_EQ(back.CP(), OptDouble(2.35));
}

TEST_F(FeedStorage, UpdateWritesOnlyTheCurrentLanguagesName)
{
    const qint32 id = insertFeed("Hay", "Foin");
    // The language is switched before Load, so English becomes the current language for the
    // update.
    setLanguage("English");
    clsFeedSheep f;
    f.setFeedID(id);
    f.Load();
    f.setDescs("English", "Meadow hay");
    f.setDescs("French", "Foin de pré");
    // Making CP absent must store null, not 0.
    f.setCP(OptDouble());
    f.setDMPerc(90);
    EXPECT_TRUE(f.DataHasChanged());
    const int feedsBefore = feedRows();
    EXPECT_EQ(f.Save(), id);
    EXPECT_FALSE(f.DataHasChanged());
    EXPECT_EQ(feedRows(), feedsBefore);
    EXPECT_EQ(storedName(id, "English"), "Meadow hay");
    // The French edit stays in memory only; the update writes just the current language's name.
    EXPECT_EQ(storedName(id, "French"), "Foin");
    EXPECT_TRUE(db->scalar("SELECT CP FROM tbFeedNRC WHERE FeedID = ?", {id}).isNull());
    EXPECT_EQ(db->scalar("SELECT DMPerc FROM tbFeedNRC WHERE FeedID = ?", {id}).toDouble(), 90);
    // The creation date and the feed number stay.
    EXPECT_EQ(db->scalar("SELECT DateCreated FROM tbFeedNRC WHERE FeedID = ?", {id}).toString(),
              "2020-01-02T03:04:05.000");
    EXPECT_EQ(db->scalar("SELECT IFN FROM tbFeedNRC WHERE FeedID = ?", {id}).toString(), "1-23-456");
}

TEST_F(FeedStorage, DuplicateStoresAnActiveUserCopyUnderTheNewName)
{
    const qint32 source = insertFeed("Hay", "Foin", "Default");
    clsFeedSheep f;
    f.setFeedID(source);
    f.Load();
    // Only the French name is edited before duplicating, and French is the current language here.
    f.setDescs("French", "Foin (copie)");
    const QString snapshot = f.OriginalDataString();
    // Duplicate inserts a new row and moves the record to the new number.
    const qint32 copy = f.Duplicate();
    ASSERT_GT(copy, source);
    EXPECT_EQ(f.FeedID(), copy);
    EXPECT_EQ(f.IsActive(), 1);
    // The copy is made active and given the User filter, even though the source had Default and
    // was inactive.
    EXPECT_EQ(f.Filter(), "User");

    const auto row = db->rows("SELECT IsActive, Filter, IFN, DMPerc, Cost, CP, Ca, Memo, DateCreated, FeedType"
                              " FROM tbFeedNRC WHERE FeedID = ?", {copy});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toInt(), 1);
    EXPECT_EQ(row[0][1].toString(), "User");
    // IFN is not carried into the copy.
    EXPECT_TRUE(row[0][2].isNull());
    EXPECT_DOUBLE_EQ(row[0][3].toDouble(), 23.4567);
    EXPECT_EQ(row[0][4].toLongLong(), 12345);
    // Nutrients are stored from the loaded values, which are already rounded to two decimals.
    EXPECT_DOUBLE_EQ(row[0][5].toDouble(), 12.34);
    EXPECT_DOUBLE_EQ(row[0][6].toDouble(), 0.13);
    EXPECT_EQ(row[0][7].toString(), "note");
    // The copy gets a new creation time rather than the source's.
    EXPECT_NE(row[0][8].toString(), "2020-01-02T03:04:05.000");
    EXPECT_EQ(row[0][9].toString(), "Forage");
    EXPECT_EQ(storedName(copy, "French"), "Foin (copie)");
    EXPECT_EQ(storedName(copy, "English"), "Hay");
    // The source is untouched, and a copy does not retake the snapshot.
    EXPECT_EQ(storedName(source, "French"), "Foin");
    EXPECT_EQ(db->scalar("SELECT Filter FROM tbFeedNRC WHERE FeedID = ?", {source}).toString(), "Default");
    // The snapshot still reflects the values before the French edit, so it is not retaken by
    // Duplicate.
    EXPECT_EQ(f.OriginalDataString(), snapshot);
}

TEST_F(FeedStorage, DeleteRemovesTheNameRowsAndNumbersAreNeverReused)
{
    const qint32 keep = insertFeed("Keep", "Garder");
    const qint32 id = insertFeed("Hay", "Foin");
    clsFeedSheep f;
    f.setFeedID(id);
    // Delete works on the feed number alone, with no Load first.
    EXPECT_TRUE(f.Delete());
    EXPECT_EQ(count("tbFeedNRC", id), 0);
    EXPECT_EQ(count("tbFeedDescNRC", id), 0);
    EXPECT_EQ(count("tbFeedDescNRC", keep), 2);
    // The record keeps its number after the rows are gone.
    EXPECT_EQ(f.FeedID(), id);

    clsFeedSheep again;
    again.setFeedID(id);
    again.Load();
    // Loading the deleted number falls back to dry matter 100, as for any feed that is not found.
    EXPECT_EQ(again.DMPerc(), 100);

    clsFeedSheep fresh;
    fresh.setFeedType("Forage");
    fresh.setFilter("User");
    fresh.setDMPerc(90);
    fresh.setDescs("French", "Nouveau");
    const qint32 newID = fresh.Save();
    // The new number is above the deleted one, so the deleted number was not handed out again.
    EXPECT_GT(newID, id);
    EXPECT_EQ(count("tbFeedDescNRC", newID), 2);
}

TEST_F(FeedStorage, ToggleStoresTheCurrentActiveFlag)
{
    const qint32 id = insertFeed("Hay", "Foin");
    clsFeedSheep f;
    f.setFeedID(id);
    // The repeated 0 shows the call stores the given flag rather than flipping the stored one.
    for (qint16 active : {1, 0, 0, 1}) {
        f.setIsActive(active);
        EXPECT_TRUE(f.ToggleFeedIsActive());
        EXPECT_EQ(db->scalar("SELECT IsActive FROM tbFeedNRC WHERE FeedID = ?", {id}).toInt(), active);
    }
}

TEST_F(FeedStorage, RenameStoresAnyTextAsTypedInEveryLanguage)
{
    const qint32 other = insertFeed("Straw", "Paille");
    const qint32 id = insertFeed("Hay", "Foin");
    clsFeedSheep f;
    f.setFeedID(id);
    f.Load();
    // Quotes, a semicolon and SQL words must be stored as plain text; the other feed's names are
    // checked below to show only this feed's rows changed.
    const QString name = "Foin d'orge \"2e coupe\"; DROP TABLE tbFeedNRC; --";
    EXPECT_TRUE(f.FeedRename(name));
    EXPECT_EQ(storedName(id, "English"), name);
    EXPECT_EQ(storedName(id, "French"), name);
    EXPECT_EQ(f.Descs("English"), name);
    EXPECT_EQ(f.Descs("French"), name);
    // A successful rename retakes the snapshot.
    EXPECT_FALSE(f.DataHasChanged());
    EXPECT_EQ(storedName(other, "English"), "Straw");
    EXPECT_EQ(storedName(other, "French"), "Paille");
}

TEST_F(FeedStorage, FailedRenameKeepsTheOldNames)
{
    const qint32 id = insertFeed("Hay", "Foin");
    // The trigger aborts every update to the name table, so the rename fails on both answers.
    db->exec("CREATE TRIGGER trNoRename BEFORE UPDATE ON tbFeedDescNRC BEGIN SELECT RAISE(ABORT, 'locked'); END");
    for (int answer : {vb::vbIgnore, vb::vbCancel}) {
        ScriptedReporter reporter({answer});
        clsFeedSheep f;
        f.setFeedID(id);
        f.Load();
        // The CP edit made before the rename must still count as a change afterwards, so a failed
        // rename does not retake the snapshot.
        f.setCP(99.0); // an edit that the rename must not hide
        EXPECT_FALSE(f.FeedRename("Foin d'orge"));
        EXPECT_TRUE(reporter.reported("clsFeedSheep", "FeedRename")) << reporter.prompts.join("\n").toStdString();
        // The names held in memory are not changed by the failed rename.
        EXPECT_EQ(f.Descs("French"), "Foin");
        EXPECT_EQ(f.Descs("English"), "Hay");
        EXPECT_TRUE(f.DataHasChanged());
        EXPECT_EQ(storedName(id, "French"), "Foin");
        EXPECT_EQ(storedName(id, "English"), "Hay");
    }
}

TEST_F(FeedStorage, ASaveThatFailsPartWayLeavesTheDatabaseAsItWas)
{
    // The name rows cannot be written: the feed row written before them must go too.
    db->exec("CREATE TRIGGER trNoNames BEFORE INSERT ON tbFeedDescNRC BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    const int feedsBefore = feedRows();
    const int namesBefore = nameRows();
    const qint32 lastID = db->scalar("SELECT MAX(FeedID) FROM tbFeedNRC").toInt();
    // Ignore goes on past the failure, leaving gives up at once; neither may
    // keep half a feed or report success.
    for (int answer : {vb::vbIgnore, vb::vbCancel}) {
        // Three answers are given because each answer may be asked for up to three times.
        ScriptedReporter reporter({answer, answer, answer});
        clsFeedSheep f;
        f.setFeedType("Forage");
        f.setFilter("User");
        f.setDMPerc(90);
        f.setDescs("French", "Foin");
        // A save that fails returns 0, and a new record keeps feed number 0.
        EXPECT_EQ(f.Save(), 0);
        EXPECT_EQ(f.FeedID(), 0);
        EXPECT_TRUE(reporter.reported("clsFeedSheep", "SaveDesc")) << reporter.prompts.join("\n").toStdString();
        EXPECT_TRUE(f.DataHasChanged()) << "a failed save is no reference for later edits";
        EXPECT_EQ(feedRows(), feedsBefore);
        EXPECT_EQ(nameRows(), namesBefore);

        // Duplicate fails the same way and must not leave a row or a new number behind.
        EXPECT_EQ(f.Duplicate(), 0);
        EXPECT_EQ(f.FeedID(), 0);
        EXPECT_TRUE(f.Filter() == "User");
        EXPECT_EQ(feedRows(), feedsBefore);
    }
    // The largest feed number is unchanged, which shows that no feed row was left in the table.
    EXPECT_EQ(db->scalar("SELECT MAX(FeedID) FROM tbFeedNRC").toInt(), lastID);
}

TEST_F(FeedStorage, AFailedUpdateKeepsTheStoredFeed)
{
    const qint32 id = insertFeed("Hay", "Foin");
    // Updates to the name table abort, while the feed row update would succeed on its own.
    db->exec("CREATE TRIGGER trNoRename BEFORE UPDATE ON tbFeedDescNRC BEGIN SELECT RAISE(ABORT, 'locked'); END");
    ScriptedReporter reporter({vb::vbIgnore, vb::vbIgnore});
    clsFeedSheep f;
    f.setFeedID(id);
    f.Load();
    f.setDMPerc(50);
    f.setDescs("French", "Autre");
    EXPECT_EQ(f.Save(), 0);
    // Dry matter still holds its inserted value, so the feed row update was undone along with the
    // failed name update.
    EXPECT_DOUBLE_EQ(db->scalar("SELECT DMPerc FROM tbFeedNRC WHERE FeedID = ?", {id}).toDouble(), 23.4567);
    EXPECT_EQ(storedName(id, "French"), "Foin");
    EXPECT_TRUE(f.DataHasChanged());
    // Once the fault is gone the same record saves.
    db->exec("DROP TRIGGER trNoRename");
    // After the trigger is dropped, the same record saves under its own number; nothing from the
    // failed save blocks a retry.
    EXPECT_EQ(f.Save(), id);
    EXPECT_EQ(storedName(id, "French"), "Autre");
}

TEST_F(FeedStorage, ARecordWithASharedProviderUsesItsConnection)
{
    const qint32 a = insertFeed("Hay", "Foin");
    const qint32 b = insertFeed("Straw", "Paille");
    auto provider = std::make_shared<clsDataProvider>();
    auto fa = std::make_shared<clsFeedSheep>();
    auto fb = std::make_shared<clsFeedSheep>();
    // Both records share one provider and so use its connection for their loads.
    fa->setDataProvider(provider);
    fb->setDataProvider(provider);
    fa->setFeedID(a);
    fb->setFeedID(b);
    fa->Load();
    fb->Load();
    EXPECT_EQ(fa->Descs("French"), "Foin");
    EXPECT_EQ(fb->Descs("French"), "Paille");
}

TEST_F(FeedStorage, EveryCatalogueColumnIsAFeedTableColumn)
{
    QStringList columns;
    for (const QVariantList &r : db->rows("PRAGMA table_info(tbFeedNRC)"))
        columns << r[1].toString();
    for (const FeedNutrientInfo &n : FeedNutrientTable)
        EXPECT_TRUE(columns.contains(QString::fromLatin1(n.column))) << n.column;

    // And each nutrient goes to its own column and back.
    clsFeedSheep f;
    f.setFeedType("Mineral");
    f.setFilter("User");
    f.setDMPerc(100);
    f.setDescs("French", "Minéral");
    for (FeedNutrient n : AllFeedNutrients)
        f.setNutrient(n, 1 + int(n));
    const qint32 id = f.Save();
    ASSERT_GT(id, 0);
    for (FeedNutrient n : AllFeedNutrients)
        EXPECT_EQ(db->scalar(QString("SELECT %1 FROM tbFeedNRC WHERE FeedID = ?").arg(feedNutrientInfo(n).column), {id})
                      .toDouble(),
                  1 + int(n))
            << feedNutrientInfo(n).member;
    clsFeedSheep back;
    back.setFeedID(id);
    back.Load();
    for (FeedNutrient n : AllFeedNutrients)
        EXPECT_EQ(back.Nutrient(n), OptDouble(1 + int(n))) << feedNutrientInfo(n).member;
}

TEST_F(FeedStorage, LoadDescOfAFeedWithoutNamesIsReportedAndKeepsTheNames)
{
    ScriptedReporter reporter({vb::vbIgnore});
    clsFeedSheep f;
    f.setDescs("English", "Mine");
    // No feed has this number, so no name rows are found for it.
    f.LoadDesc(987654);
    EXPECT_TRUE(reporter.reported("clsFeedSheep", "LoadDesc"));
    // The names already held are kept rather than cleared.
    EXPECT_EQ(f.Descs("English"), "Mine");
    EXPECT_EQ(f.Descs("French"), "");
}

TEST_F(FeedStorage, InsideACallersTransactionAFailedSaveUndoesOnlyItself)
{
    // Only an insert whose name is Bad is aborted, so the good save inside the same transaction
    // can go through.
    db->exec("CREATE TRIGGER trBadName BEFORE INSERT ON tbFeedDescNRC WHEN NEW.\"Desc\" = 'Bad'"
             " BEGIN SELECT RAISE(ABORT, 'bad name'); END");
    auto provider = std::make_shared<clsDataProvider>();
    auto newFeed = [&](const QString &name) {
        auto f = std::make_unique<clsFeedSheep>();
        f->setDataProvider(provider);
        f->setFeedType("Forage");
        f->setFilter("Ration");
        f->setIsActive(1);
        f->setDMPerc(90);
        f->setDescs("French", name);
        return f;
    };
    const int feedsBefore = feedRows();

    // A first TransBegin on the shared provider returns 1.
    ASSERT_EQ(provider->TransBegin(), 1);
    auto good = newFeed("Bon");
    auto bad = newFeed("Bad");
    const qint32 goodID = good->Save();
    EXPECT_GT(goodID, 0);
    {
        ScriptedReporter reporter; // ignores every failure
        EXPECT_EQ(bad->Save(), 0);
        EXPECT_TRUE(reporter.reported("clsFeedSheep", "SaveDesc"));
    }
    // The failed save undid only its own work and left the caller's transaction open.
    EXPECT_TRUE(provider->InTransaction());
    provider->TransCommit();
    provider->TransRollback();
    // The committed good feed is kept, and its English name is the French one given, since only
    // French was set.
    EXPECT_EQ(feedRows(), feedsBefore + 1);
    EXPECT_EQ(storedName(goodID, "English"), "Bon");
    // Nothing from the failed save is left in the name table.
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM tbFeedDescNRC WHERE \"Desc\" = 'Bad'").toInt(), 0);

    // The caller's rollback takes back what the records saved inside it.
    ASSERT_EQ(provider->TransBegin(), 1);
    auto undone = newFeed("Annulé");
    EXPECT_GT(undone->Save(), 0);
    // Rolling back the caller's transaction removes a feed that was saved inside it.
    provider->TransRollback();
    EXPECT_EQ(feedRows(), feedsBefore + 1);
}

// A database that may not grow refuses a save, which SQLite has then already
// undone whole: the refusal is reported, and the rollback that follows, with no
// transaction left to end, adds no box of its own.
TEST_F(FeedStorage, ASaveRefusedByAFullDatabaseIsReportedOnce)
{
    auto provider = std::make_shared<clsDataProvider>();
    // The limit set below applies to this provider's connection, which the record then uses.
    ASSERT_TRUE(provider->Connect());
    const qint64 pages = db->scalar("PRAGMA page_count").toLongLong();
    // Capping the page count at its current value stops the file from growing, so a large write
    // fails with SQLite's full error.
    provider->QryExecute(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    const int feedsBefore = feedRows();
    const int namesBefore = nameRows();

    clsFeedSheep f;
    f.setDataProvider(provider);
    f.setFeedType("Forage");
    f.setFilter("User");
    f.setDMPerc(90);
    f.setDescs("French", "Foin");
    f.setMemo(QString(64 * 1024, QLatin1Char('m')));  // far more than the free room of the pages there are
    ScriptedReporter reporter;  // ignores every failure
    EXPECT_EQ(f.Save(), 0);
    // Exactly one box is shown: the refusal itself.
    ASSERT_EQ(reporter.prompts.size(), 1) << reporter.prompts.join("\n").toStdString();
    EXPECT_TRUE(reporter.prompts[0].contains("full")) << reporter.prompts[0].toStdString();
    // The rollback that follows adds no report of its own.
    EXPECT_FALSE(reporter.reported("clsDataProvider", "TransRollback"));
    EXPECT_FALSE(provider->InTransaction());
    EXPECT_EQ(feedRows(), feedsBefore);
    EXPECT_EQ(nameRows(), namesBefore);
}

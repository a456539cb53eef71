/*
 * Checks when a sheep feed record reports unsaved edits, by comparing a text snapshot taken on
 * load or save against the same text built from the current values. Each test first makes a stored
 * Hay feed through a save followed by a fresh load, so the snapshot comes from Load. It then edits
 * the record, or changes the global language or unit setting, and reads DataHasChanged. The
 * expectations show that the snapshot depends on the language and unit settings held by clsGlobal.
 * SetUp resets those settings and the database before every test, so no setting carries over from
 * one test to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "feeds/clsFeedSheep.h"
#include "foundation/clsGlobal.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace {

class FeedChangeDetection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are cleared before the database is made, so the English and Metric values set
        // below are the only ones in force.
        ruvtest::TestEnv::clearSettings();
        db = std::make_unique<ruvtest::TempFeedDb>();
        ASSERT_TRUE(db->isValid()) << db->error().toStdString();
        // The snapshot holds the name in the current language and per-unit values, so both
        // settings must be fixed before any feed is saved or loaded.
        clsGlobal g;
        g.setLanguage("English");
        g.setUnitFeedQty("Metric");
    }

    // A stored feed named Hay, loaded again: its snapshot is the reference.
    std::unique_ptr<clsFeedSheep> savedHay()
    {
        // Only values the change tests rely on are set, and each is distinct, so every snapshot
        // piece can be told apart, for example 88 dry matter, 12.3 CP, 5 refusal and 55 TDN.
        auto f = std::make_unique<clsFeedSheep>();
        f->setFeedType("Forage");
        f->setFilter("User");
        f->setDMPerc(88);
        f->setCP(12.3);
        f->setRefusal(5);
        f->setTDN(55);
        f->setCost(0.2);
        f->setDescs("English", "Hay");
        f->setDescs("French", "Foin");
        // A first save returns the new feed number, which must be above zero for the reload below
        // to find the row.
        const qint32 id = f->Save();
        EXPECT_GT(id, 0);
        auto loaded = std::make_unique<clsFeedSheep>();
        loaded->setFeedID(id);
        loaded->Load();
        return loaded;
    }

    std::unique_ptr<ruvtest::TempFeedDb> db;
};

} // namespace

TEST_F(FeedChangeDetection, SnapshotTextOfTheWorkedExample)
{
    auto f = savedHay();
    // The pieces after the leading bar are the current-language name, then 88, 12.3, 5 and 55 as
    // set in savedHay, each led by a bar.
    QString expected = "|Hay|88|12.3|5|55";
    // The 23 items never set are written as 0, not left empty, which is why absent and 0 compare
    // alike later.
    for (int i = 0; i < 23; ++i)
        expected += "|0";
    expected += "|"; // no memo
    // 0.2 is the cost per kilogram, followed by five more per-unit items at 0; these six pieces
    // are the ones the unit setting governs.
    expected += "|0.2|0|0|0|0|0";
    EXPECT_EQ(f->OriginalDataString(), expected);
    EXPECT_FALSE(f->DataHasChanged());
}

TEST_F(FeedChangeDetection, ANeverStoredRecordCountsAsChanged)
{
    clsFeedSheep f;
    // A record with no snapshot at all differs from any text built from its values.
    EXPECT_TRUE(f.DataHasChanged());
}

TEST_F(FeedChangeDetection, WhatCountsAsAChange)
{
    struct Case
    {
        const char *edit;
        std::function<void(clsFeedSheep &)> apply;
        bool changed;
    };
    // Each case starts from a snapshot taken with CP at 12.341. CP 12.341 and 12.344 both come out
    // as 12.34 at two decimals, while 12.36 does not, and cost 0.2049 comes out as 0.20. Type,
    // filter, active flag, working quantities and the other-language name are not in the snapshot
    // at all.
    const Case cases[] = {
        {"CP 12.341 -> 12.344", [](clsFeedSheep &f) { f.setCP(12.344); }, false},
        {"CP 12.341 -> 12.36", [](clsFeedSheep &f) { f.setCP(12.36); }, true},
        {"ADF absent -> 0", [](clsFeedSheep &f) { f.setADF(0.0); }, false},
        {"ADF absent -> 0.01", [](clsFeedSheep &f) { f.setADF(0.01); }, true},
        {"current-language name", [](clsFeedSheep &f) { f.setDescs("English", "Hay 2"); }, true},
        {"other-language name", [](clsFeedSheep &f) { f.setDescs("French", "Foin 2"); }, false},
        {"IsActive", [](clsFeedSheep &f) { f.setIsActive(1); }, false},
        {"FeedType", [](clsFeedSheep &f) { f.setFeedType("Energy"); }, false},
        {"Filter", [](clsFeedSheep &f) { f.setFilter("Ration"); }, false},
        {"working quantities", [](clsFeedSheep &f) { f.setQtyDM(2); f.setPropIntake(0.5); }, false},
        {"memo absent -> empty", [](clsFeedSheep &f) { f.setMemo(QString()); }, false},
        {"memo absent -> text", [](clsFeedSheep &f) { f.setMemo(QString("x")); }, true},
        {"Refusal 5 -> 6", [](clsFeedSheep &f) { f.setRefusal(6); }, true},
        {"DMPerc", [](clsFeedSheep &f) { f.setDMPerc(88.004); }, false},
        {"Cost 0.2 -> 0.2049", [](clsFeedSheep &f) { f.setCost(0.2049); }, false},
        {"Cost 0.2 -> 0.21", [](clsFeedSheep &f) { f.setCost(0.21); }, true},
        {"VitE absent -> 1", [](clsFeedSheep &f) { f.setVitE(1.0); }, true},
        {"Zn", [](clsFeedSheep &f) { f.setZn(3.0); }, true},
    };
    for (const Case &c : cases) {
        // A fresh stored feed is made for every case, so no edit from an earlier case leaks into
        // the next.
        auto f = savedHay();
        f->setCP(12.341);
        // Saving an existing feed returns its own number and retakes the snapshot, now with the
        // three-decimal CP.
        ASSERT_EQ(f->Save(), f->FeedID());
        ASSERT_FALSE(f->DataHasChanged());
        c.apply(*f);
        EXPECT_EQ(f->DataHasChanged(), c.changed) << c.edit;
    }
}

TEST_F(FeedChangeDetection, AbsentAndZeroAreAlikeBothWays)
{
    auto f = savedHay();
    // An empty optional stands for an absent CP.
    f->setCP(OptDouble());
    // 12.3 -> absent is a change; a feed stored with CP 0 is not changed by absent.
    EXPECT_TRUE(f->DataHasChanged());
    // Saving with CP 0 puts 0 into the snapshot, and absent then writes the same 0.
    f->setCP(0.0);
    EXPECT_EQ(f->Save(), f->FeedID());
    f->setCP(OptDouble());
    EXPECT_FALSE(f->DataHasChanged());
}

TEST_F(FeedChangeDetection, UnitSettingDecidesThePerKilogramItems)
{
    auto f = savedHay(); // Cost 0.2, snapshot taken in metric
    clsGlobal g;
    g.setUnitFeedQty("US");
    // The metric snapshot holds cost 0.2, while under US units the current text holds about 0.09,
    // which is 0.2 times 0.4536.
    EXPECT_TRUE(f->DataHasChanged()) << "0.2 per kg against 0.09 per lb";

    f->setCost(OptDouble());
    // 2.2046 per kilogram is 1 per pound, so after saving under US units the DE piece reads 1.
    f->setDE(2.2046);
    EXPECT_EQ(f->Save(), f->FeedID());
    // Splitting on the bar gives an empty first piece, because the text starts with a bar.
    const QStringList items = f->OriginalDataString().split('|');
    ASSERT_EQ(items.size(), 36); // empty first piece + 35 items
    EXPECT_EQ(items[31], "1");   // DE per pound
    // Cost was made absent, so its per-pound piece is 0.
    EXPECT_EQ(items[30], "0");

    // With the six values absent or 0 a change of units changes nothing.
    f->setDE(OptDouble());
    EXPECT_EQ(f->Save(), f->FeedID());
    g.setUnitFeedQty("Metric");
    // With all six items at 0 the per-kilogram and per-pound texts match, so switching back to
    // Metric shows no change.
    EXPECT_FALSE(f->DataHasChanged());

    // Any other setting leaves the six items out.
    g.setUnitFeedQty("Imperial");
    EXPECT_EQ(f->Save(), f->FeedID());
    // Dropping the six per-unit items leaves the empty piece plus 29 items.
    EXPECT_EQ(f->OriginalDataString().split('|').size(), 30);
}

TEST_F(FeedChangeDetection, LanguageSwitchComparesNamesAcrossLanguages)
{
    auto f = savedHay();
    clsGlobal().setLanguage("French");
    // The snapshot was taken in English, so after the switch the French name is compared against
    // the stored English one.
    EXPECT_TRUE(f->DataHasChanged()); // "Foin" against "Hay"
    f->setDescs("French", "Hay");
    EXPECT_FALSE(f->DataHasChanged());
}

TEST_F(FeedChangeDetection, RenameAndSaveRetakeTheSnapshot)
{
    auto f = savedHay();
    f->setCP(20.0);
    EXPECT_TRUE(f->DataHasChanged());
    // A successful rename retakes the snapshot, which also takes in the pending CP edit.
    EXPECT_TRUE(f->FeedRename("Luzerne"));
    EXPECT_FALSE(f->DataHasChanged());
    f->setCP(21.0);
    EXPECT_EQ(f->Save(), f->FeedID());
    EXPECT_FALSE(f->DataHasChanged());
    // Activating does not touch the snapshot.
    const QString snapshot = f->OriginalDataString();
    f->setIsActive(1);
    // Toggling writes only the active flag, and the flag is not part of the snapshot.
    EXPECT_TRUE(f->ToggleFeedIsActive());
    EXPECT_EQ(f->OriginalDataString(), snapshot);
}

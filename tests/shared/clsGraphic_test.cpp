/*
 * Tests of clsGraphic, which turns a filter, feed type and system into an icon index and a list
 * name and key into a picture, backed by the three image lists of the frmGraphic holder.
 * ScriptedDialogs records every message box the code raises and answers it from a script, so each
 * test can check whether a box appeared and choose its answer. An unknown feed type or key is
 * reported in a box and gives 0 or a null picture under Ignore, while an unknown filter or list
 * name gives the same without a box. Every clsGraphic reads the same holder, which can be unloaded
 * and is loaded again by the next read.
 */
#include <gtest/gtest.h>

#include "shared/clsGraphic.h"
#include "platform/DialogService.h"
#include "support/ScriptedDialogs.h"

using ruvtest::ScriptedDialogs;

TEST(clsGraphic, FeedIconIndexByFilterTypeAndSystem)
{
    clsGraphic g;
    struct Case
    {
        const char *filter, *type, *sys;
        int index;
    };
    // Within one filter the type moves the index (User: Forage 1, Mineral 4), and each filter
    // starts elsewhere (Forage: Ration 5, Default 13); All gives the same index as User for these
    // inputs.
    const Case cases[] = {
        {"User", "Forage", "NRC", 1},     {"All", "Forage", "NRC", 1},     {"User", "Mineral", "NRC", 4},
        {"Ration", "Forage", "NRC", 5},   {"Ration", "Protein", "NRC", 7}, {"Default", "Forage", "NRC", 13},
        {"Default", "Mineral", "NRC", 16}, {"Default", "Energy", "", 2},   // "Energy" + "" is the user icon's key
    };
    for (const Case &c : cases)
        EXPECT_EQ(g.GetPictureIndex(c.filter, c.type, c.sys), c.index) << c.filter << " " << c.type << " " << c.sys;
}

TEST(clsGraphic, OtherFilterGivesZeroWithoutReport)
{
    ScriptedDialogs dialogs; // any box would fail the test
    clsGraphic g;
    // Filters match exactly, so a change of case or a trailing space falls through like an unknown
    // name, to 0 and no box.
    for (const char *filter : {"user", "USER", "", "Ration ", "Foo"})
        EXPECT_EQ(g.GetPictureIndex(filter, "Forage", "NRC"), 0) << filter;
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST(clsGraphic, UnknownFeedTypeIsReportedAndIgnoreGivesZero)
{
    ScriptedDialogs dialogs;
    // The answer is scripted before the call because the box is raised inside GetPictureIndex
    // itself.
    dialogs.answerMsgBox(vb::vbIgnore);
    clsGraphic g;
    EXPECT_EQ(g.GetPictureIndex("User", "Hay", "NRC"), 0);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    // The prompt names the method that raised the box.
    EXPECT_EQ(dialogs.calls()[0].title, "Erreur");
    EXPECT_TRUE(dialogs.calls()[0].prompt.contains("GetPictureIndex"));
}

TEST(clsGraphic, PicturesByListAndKey)
{
    ScriptedDialogs dialogs;
    clsGraphic g;
    EXPECT_FALSE(g.GetPicture("Others", "Check").isNull());
    EXPECT_FALSE(g.GetPicture("File", "BalanceDisabled").isNull());
    EXPECT_FALSE(g.GetPicture("Feed", "MineralNRC").isNull());
    // Another list name: no picture and no report.
    EXPECT_TRUE(g.GetPicture("file", "Open").isNull());
    EXPECT_TRUE(g.GetPicture("Pictures", "Open").isNull());
    EXPECT_TRUE(dialogs.calls().empty());

    // A key not in the list is reported; Ignore gives no picture.
    dialogs.answerMsgBox(vb::vbIgnore);
    EXPECT_TRUE(g.GetPicture("File", "Forage").isNull());
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

TEST(clsGraphic, EveryKeyOfTheThreeListsHasItsPicture)
{
    const frmGraphic &f = frmGraphic::Instance();
    // The File list holds 20 pictures, and below, its last key BalanceDisabled has index 20, so
    // indexes run from 1 to Count.
    EXPECT_EQ(f.imgListFile().Count(), 20);
    EXPECT_EQ(f.imgListFeed().Count(), 20);
    EXPECT_EQ(f.imgListOthers().Count(), 16);
    for (const frmGraphic::ImageList *list : {&f.imgListFile(), &f.imgListFeed(), &f.imgListOthers()})
        for (const QString &key : list->Keys()) {
            const QIcon icon = list->Picture(key);
            ASSERT_FALSE(icon.isNull()) << list->Name().toStdString() << "/" << key.toStdString();
            EXPECT_FALSE(icon.pixmap(16, 16).toImage().isNull());
        }
    // Order of a few keys, as the indexes are used by the feed lists.
    EXPECT_EQ(f.imgListFile().Index("Open"), 5);
    EXPECT_EQ(f.imgListFile().Index("BalanceDisabled"), 20);
    EXPECT_EQ(f.imgListFeed().Index("ForageDown"), 9);
    EXPECT_EQ(f.imgListFeed().Index("MineralDisabled"), 20);
    EXPECT_EQ(f.imgListOthers().Index("MoveLastD"), 14);
    EXPECT_EQ(f.imgListOthers().Index("MemoDisabled"), 16);
}

TEST(clsGraphic, InstancesShareTheOneHolder)
{
    clsGraphic a, b;
    // One address for both shows that the two instances read one holder, not a copy each.
    EXPECT_EQ(&a.AllFeedIcon(), &b.AllFeedIcon());
    EXPECT_EQ(a.GetPicture("Feed", "Forage").cacheKey(), b.GetPicture("Feed", "Forage").cacheKey());
    // An index from GetPictureIndex points into AllFeedIcon: Ration, Energy and NRC reach the same
    // icon as the Feed list's EnergyR key.
    EXPECT_EQ(a.AllFeedIcon().Picture(a.GetPictureIndex("Ration", "Energy", "NRC")).cacheKey(),
              a.GetPicture("Feed", "EnergyR").cacheKey());
    // Unloading drops it; the next read loads a new one.
    frmGraphic::Unload();
    EXPECT_FALSE(frmGraphic::IsLoaded());
    EXPECT_FALSE(a.GetPicture("Others", "Help").isNull());
    EXPECT_TRUE(frmGraphic::IsLoaded());
}

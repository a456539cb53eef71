#include "FeedLibraryFixture.h"

#include <functional>

using namespace feedlib;

namespace {

// A user view with two forages and one energy feed; the window opens on the
// first forage.
class LeavingAFeed : public FeedLibraryTest
{
protected:
    void SetUp() override
    {
        FeedLibraryTest::SetUp();
        clsGlobal().setFeedFilter("User");
        hayA = addFeed("Forage", "User", "Hay A");
        hayB = addFeed("Forage", "User", "Hay B");
        barley = addFeed("Energy", "User", "Barley, ours");
    }
    qint32 hayA = 0, hayB = 0, barley = 0;
};

} // namespace

TEST_F(LeavingAFeed, CancelAtAnyQuestionLeavesTypeViewListAndFeedAsTheyWere)
{
    struct Case
    {
        const char *what;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"type tool", [&] { click("Energy"); }},
        {"view tool", [&] { click("Default"); }},
        {"opening on another type", [&] { open("Energy"); }},
        {"opening on another view", [&] { clsGlobal().setFeedFilter("All"); open("Forage", key(hayA, "Forage"), true); }},
        {"list pick", [&] { w().cboDesc()->SelectKey(key(hayB, "Forage")); w().cboDesc_Click(); }},
        {"navigation", [&] { click("MoveNext"); }},
        {"first-character jump", [&] { typeInList('H', Qt::Key_H); }},
        {"New", [&] { click("New"); }},
        {"Exit", [&] { click("Exit"); }},
        {"Escape", [&] { w().Form_KeyUp(27); }},
        {"close box", [&] { w().close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closeWindow();
        dialogs.clear();
        clsGlobal().setFeedFilter("User");
        open("Forage", key(hayA, "Forage"), true);
        const QStringList list = listTexts();
        setDM(50);
        typeInTab("mctlEnergy", 3, "2.2");
        dialogs.answerMsgBox(vb::vbCancel);
        c.act();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmFeedLibrary::Current(), nullptr);
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(dialogs.calls().size(), 1u);
        EXPECT_EQ(w().LoadedFeedType(), "Forage");
        EXPECT_TRUE(checked("Forage"));
        EXPECT_FALSE(checked("Energy"));
        EXPECT_EQ(w().ShownFilter(), "User");
        EXPECT_TRUE(checked("User"));
        EXPECT_EQ(tool("FeedFilter")->text(), "My Feed");
        EXPECT_EQ(listTexts(), list);
        EXPECT_EQ(w().cboDesc()->SelectedKey(), key(hayA, "Forage"));
        EXPECT_EQ(shownKey(), key(hayA, "Forage"));
        EXPECT_EQ(w().EditMode(), "Edit");
        EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
        EXPECT_EQ(w().NutrientTab("mctlEnergy")->Grid()->TextMatrix(3, 2), "2.20");
        EXPECT_EQ(sequence(), " Forage 1 of 2");
    }
    dialogs.defaultMsgBox(vb::vbNo);
}

TEST_F(LeavingAFeed, ANoIsAskedOnceAndTheOpeningGoesOn)
{
    struct Case
    {
        const char *what;
        std::function<void()> act;
        QString type, view, shown;
    };
    const Case cases[] = {
        {"another type", [&] { open("Energy"); }, "Energy", "User", key(barley, "Energy")},
        {"another view", [&] { clsGlobal().setFeedFilter("All"); open("Forage", key(hayB, "Forage"), true); },
         "Forage", "All", key(hayB, "Forage")},
        {"Escape", [&] { w().Form_KeyUp(27); }, "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closeWindow();
        dialogs.clear();
        clsGlobal().setFeedFilter("User");
        open("Forage", key(hayA, "Forage"), true);
        setDM(50);
        dialogs.answerMsgBox(vb::vbNo);
        c.act();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialogs.calls().size(), 1u);
        if (c.type.isEmpty()) {
            EXPECT_EQ(frmFeedLibrary::Current(), nullptr);
            continue;
        }
        EXPECT_EQ(w().LoadedFeedType(), c.type);
        EXPECT_EQ(w().ShownFilter(), c.view);
        EXPECT_EQ(shownKey(), c.shown);
        EXPECT_DOUBLE_EQ(stored(hayA, "DMPerc").toDouble(), 90);
    }
}

TEST_F(LeavingAFeed, OpeningScenarios)
{
    // The type on show: the launcher's own selection; nothing asked, nothing reloaded.
    open("Forage");
    ASSERT_EQ(shownKey(), key(hayA, "Forage"));
    click("MoveNext");
    setDM(50);
    open("Forage", launcher.SelectedFeedKey(), false);
    EXPECT_EQ(shownKey(), key(hayB, "Forage"));
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
    EXPECT_TRUE(dialogs.calls().empty());

    // Another type, no particular feed: the key of the old type is dropped,
    // the first feed of the new type is shown.
    dialogs.answerMsgBox(vb::vbNo);
    open("Energy", launcher.SelectedFeedKey(), false);
    EXPECT_EQ(shownKey(), key(barley, "Energy"));
    EXPECT_TRUE(checked("Energy"));

    // Another type, a particular feed (the "..." of a slot).
    open("Forage", key(hayB, "Forage"), true);
    EXPECT_EQ(shownKey(), key(hayB, "Forage"));
    EXPECT_EQ(w().cboDesc()->SelectedKey(), key(hayB, "Forage"));

    // The same type and feed, but another view stored by the caller: the view follows.
    clsGlobal().setFeedFilter("All");
    open("Forage", key(hayB, "Forage"), true);
    EXPECT_EQ(w().ShownFilter(), "All");
    EXPECT_EQ(w().cboDesc()->ItemCount(), 87 + 2);
    EXPECT_EQ(shownKey(), key(hayB, "Forage"));
    EXPECT_TRUE(checked("All"));

    // A type with nothing in the view: a new feed of that type.
    clsGlobal().setFeedFilter("User");
    open("Mineral");
    EXPECT_EQ(w().EditMode(), "AddNew");
    EXPECT_EQ(w().CurrentFeed()->FeedType(), "Mineral");
    EXPECT_EQ(sequence(), " Adding a new Mineral Supplement");
    // Opened again on that type while the new feed is being entered: untouched.
    w().cboDesc()->setEditText("Salt block");
    open("Mineral", launcher.SelectedFeedKey(), false);
    EXPECT_EQ(w().EditMode(), "AddNew");
    EXPECT_EQ(shownName(), "Salt block");

    // A minimised window comes back.
    w().showMinimized();
    open("Mineral", launcher.SelectedFeedKey(), false);
    EXPECT_FALSE(w().isMinimized());
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

TEST_F(LeavingAFeed, TheQuestionDependsOnTheFeedOnShowNotOnTheFocus)
{
    open("Forage", key(hayA, "Forage"), true);
    setDM(50);
    // The user works in the main window meanwhile.
    caller->activateWindow();
    caller->setFocus();
    w().cboDesc()->clearFocus();
    dialogs.answerMsgBox(vb::vbCancel);
    open("Energy");
    EXPECT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(w().LoadedFeedType(), "Forage");
    // Before the first feed is shown there is nothing to ask about.
    closeWindow();
    dialogs.clear();
    EXPECT_TRUE(launcher.ConfirmPendingChanges(false));
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(LeavingAFeed, ReloadedListKeepsTheFeedOnShowWithItsEdits)
{
    open("Forage", key(hayB, "Forage"), true);
    setDM(50);
    typeInTab("mctlEnergy", 3, "2.2");
    // A ration opened meanwhile: its feeds came into the tables, the list follows.
    addFeed("Forage", "User", "Aftermath hay");
    caller->rationOpen = true;
    launcher.setRationIsOpen(true);
    launcher.RefreshFeedList();
    EXPECT_EQ(listTexts(), (QStringList{"Aftermath hay", "Hay A", "Hay B"}));
    EXPECT_EQ(w().cboDesc()->SelectedKey(), key(hayB, "Forage"));
    EXPECT_EQ(sequence(), " Forage 3 of 3");
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
    EXPECT_EQ(w().NutrientTab("mctlEnergy")->Grid()->TextMatrix(3, 2), "2.20");
    EXPECT_TRUE(enabled("Ration"));
    EXPECT_TRUE(dialogs.calls().empty());
    // The edits are still asked about when the feed is left.
    dialogs.answerMsgBox(vb::vbNo);
    click("MoveFirst");
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

TEST_F(LeavingAFeed, ARationFeedIsAskedAboutBeforeTheRationFeedsGoAndNeverComesBack)
{
    caller->rationOpen = true;
    caller->rationName = "Spring.rvr";
    auto rationRows = [&] { return db.scalar("SELECT COUNT(*) FROM tbFeedNRC WHERE Filter = 'Ration'").toInt(); };
    struct Case
    {
        int answer;
        bool goesOn;
        double storedDM;  // of the ration copy before it goes
    };
    const Case cases[] = {{vb::vbCancel, false, 90}, {vb::vbNo, true, 90}, {vb::vbYes, true, 45}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        closeWindow();
        dialogs.clear();
        caller->calls.clear();
        db.exec("DELETE FROM tbFeedNRC WHERE Filter = 'Ration'");
        const qint32 copy = addFeed("Forage", "Ration", "Hay, ration copy");
        addFeed("Energy", "Ration", "Barley, ration copy");
        clsGlobal().setFeedFilter("Ration");
        launcher.setRationIsOpen(true);
        open("Forage", key(copy, "Forage"), true);
        setDM(45);
        // A user feed's edits survive a change of ration: only the ration copy is asked about.
        dialogs.answerMsgBox(c.answer);
        EXPECT_EQ(launcher.ConfirmPendingChanges(true), c.goesOn);
        EXPECT_EQ(dialogs.calls().size(), 1u);
        EXPECT_DOUBLE_EQ(stored(copy, "DMPerc").toDouble(), c.storedDM);
        if (!c.goesOn) {
            EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 45);
            dialogs.answerMsgBox(vb::vbNo);
            closeWindow();
            continue;
        }
        // After No the edits are gone from the screen too.
        EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), c.answer == vb::vbYes ? 45 : 90);
        // The main window closes the ration: its feeds leave the tables.
        db.exec("DELETE FROM tbFeedNRC WHERE Filter = 'Ration'");
        caller->rationOpen = false;
        launcher.setRationIsOpen(false);
        launcher.RefreshFeedList();
        EXPECT_EQ(dialogs.calls().size(), 1u);  // nothing asked twice
        EXPECT_EQ(rationRows(), 0);              // and no ration feed stored again
        EXPECT_EQ(w().ShownFilter(), "All");
        EXPECT_FALSE(enabled("Ration"));
        EXPECT_EQ(w().LoadedFeedType(), "Forage");
        EXPECT_EQ(w().cboDesc()->ItemCount(), 87 + 2);
        closeWindow();
        EXPECT_EQ(rationRows(), 0);
    }
}

TEST_F(LeavingAFeed, OnlyARationFeedIsAskedAboutForARationAndAnyFeedForTheEnd)
{
    open("Forage", key(hayA, "Forage"), true);
    setDM(50);
    EXPECT_TRUE(launcher.ConfirmPendingChanges(true));
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
    dialogs.answerMsgBox(vb::vbNo);
    EXPECT_TRUE(launcher.ConfirmPendingChanges(false));
    // The program ends: the window closes without a second question.
    w().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFeedLibrary::Current(), nullptr);
    EXPECT_EQ(dialogs.calls().size(), 1u);
}

TEST_F(LeavingAFeed, AFeedThatLeftTheListIsAskedAboutFirst)
{
    caller->rationOpen = true;
    clsGlobal().setFeedFilter("Ration");
    const qint32 copy = addFeed("Forage", "Ration", "Hay, ration copy");
    open("Forage", key(copy, "Forage"), true);
    setDM(45);
    // The ration's feeds were stored again under new numbers.
    db.exec("DELETE FROM tbFeedNRC WHERE FeedID = ?", {copy});
    const qint32 again = addFeed("Forage", "Ration", "Hay, ration copy");
    dialogs.answerMsgBox(vb::vbCancel);
    launcher.RefreshFeedList();
    EXPECT_EQ(shownKey(), key(copy, "Forage"));
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 45);
    dialogs.answerMsgBox(vb::vbNo);
    launcher.RefreshFeedList();
    EXPECT_EQ(shownKey(), key(again, "Forage"));
    EXPECT_EQ(dialogs.calls().size(), 2u);
}

TEST_F(LeavingAFeed, NewOptionsKeepUnsavedEditsInTheNewUnits)
{
    db.exec("UPDATE tbFeedNRC SET Cost = 10000, DE = 3.5 WHERE FeedID = ?", {hayA});
    open("Forage", key(hayA, "Forage"), true);
    w().spnCost()->setValue(2.0);
    setDM(50);
    typeInTab("mctlEnergy", 2, "4.41");  // DE per kg
    clsGlobal().setUnitFeedQty("US");
    launcher.RefreshOptions();
    EXPECT_EQ(w().spnCost()->text(), "0.91");
    EXPECT_DOUBLE_EQ(w().spnCost()->maximum(), 45);
    EXPECT_TRUE(w().lblUnitCost()->text().endsWith("/lb"));
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
    EXPECT_EQ(w().NutrientTab("mctlEnergy")->Grid()->TextMatrix(2, 2), "2.00");
    EXPECT_TRUE(dialogs.calls().empty());
    click("Save");
    EXPECT_EQ(stored(hayA, "Cost").toLongLong(), 20000);
    EXPECT_DOUBLE_EQ(stored(hayA, "DE").toDouble(), 4.41);
    EXPECT_DOUBLE_EQ(stored(hayA, "DMPerc").toDouble(), 50);

    // Without edits, a change of language or units asks nothing afterwards.
    clsGlobal().setLanguage("French");
    clsGlobal().setUnitFeedQty("Metric");
    db.exec("UPDATE tbFeedDescNRC SET \"Desc\" = 'Foin A' WHERE FeedID = ? AND LanguageID = 'French'", {hayA});
    launcher.RefreshOptions();
    EXPECT_EQ(shownName(), "Foin A");
    EXPECT_EQ(listTexts(), (QStringList{"Foin A", "Hay B"}));
    EXPECT_EQ(tool("New")->text(), "Nouveau");
    EXPECT_EQ(tool("FeedFilter")->text(), "Mes aliments");
    EXPECT_EQ(w().tabValues()->tabText(0), QString::fromUtf8(" Énergie et fibre "));
    click("MoveNext");
    EXPECT_TRUE(dialogs.calls().empty());
    // A new feed being typed stays through an options change.
    click("New");
    w().cboDesc()->setEditText("Regain");
    clsGlobal().setLanguage("English");
    launcher.RefreshOptions();
    EXPECT_EQ(w().EditMode(), "AddNew");
    EXPECT_EQ(shownName(), "Regain");
    EXPECT_EQ(sequence(), " Adding a new Forage");
    dialogs.defaultMsgBox(vb::vbNo);
}

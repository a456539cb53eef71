/*
 * Tests how the feed library window saves a changed user feed, and what it does when the user
 * leaves that feed. The fixture adds two user feeds to the window: a Forage called hay and an
 * Energy feed called barley. Each test scripts message-box answers in order through dialogs and
 * drives the window with clicks. It then checks the stored rows, the notifications collected in
 * caller->calls and the boxes that were shown. refuseWrites makes every write to tbFeedNRC abort.
 * After it runs, the window's own boxes take their answers from the answers queue, and boxes
 * titled "Erreur" are dismissed.
 */
#include "FeedLibraryFixture.h"

#include <QSettings>
#include <deque>

using namespace feedlib;

namespace {

class FeedSaving : public FeedLibraryTest
{
protected:
    // Both feeds are added under the User filter and are of different types, so clicking the
    // Energy type tool always means leaving the forage on show.
    void SetUp() override
    {
        FeedLibraryTest::SetUp();
        clsGlobal().setFeedFilter("User");
        hay = addFeed("Forage", "User", "Hay A");
        barley = addFeed("Energy", "User", "Barley, ours");
    }
    // Makes the database refuse every change of a feed row.
    void refuseWrites()
    {
        // Dropping first lets refuseWrites run twice, since CREATE TRIGGER fails on a name that
        // already exists.
        db.exec("DROP TRIGGER IF EXISTS refuse_update");
        db.exec("DROP TRIGGER IF EXISTS refuse_insert");
        // RAISE(ABORT) fails the statement itself, so an UPDATE of hay and an INSERT of a new feed
        // are both refused.
        db.exec("CREATE TRIGGER refuse_update BEFORE UPDATE ON tbFeedNRC BEGIN SELECT RAISE(ABORT, 'refused'); END");
        db.exec("CREATE TRIGGER refuse_insert BEFORE INSERT ON tbFeedNRC BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The feed model reports the failure and the user goes on; the
        // window's own boxes take the answers of 'answers'.
        dialogs.onMsgBox([this](const ruvtest::ScriptedDialogs::Call &c) {
            // These failure reports are answered Ignore and do not use up any scripted answer.
            if (c.title == "Erreur")
                return vb::vbIgnore;
            // An empty queue means the window asked something the test did not expect: the test
            // fails and 0 is returned as the answer.
            if (answers.empty()) {
                ADD_FAILURE() << "Unscripted message box: " << c.prompt.toStdString();
                return 0;
            }
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    // Read front first, one entry per window box, and only once refuseWrites has installed its
    // handler.
    std::deque<int> answers;
    // The boxes the window itself showed (not the feed model's failure reports).
    QStringList windowBoxes()
    {
        QStringList out;
        for (const auto &c : dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::MsgBox))
            if (c.title != "Erreur")
                out << c.prompt;
        return out;
    }

    // Feed ids, set in SetUp and used to build keys and to read stored columns.
    qint32 hay = 0;
    qint32 barley = 0;
};

} // namespace

TEST_F(FeedSaving, LeavingAChangedFeedAsksOnceAndDoesWhatTheAnswerSays)
{
    struct Case
    {
        int answer;
        bool valid;
        bool adding;
    };
    // 3 answers × 2 validities × 2 modes gives 12 rounds.
    std::vector<Case> cases;
    for (int answer : {vb::vbYes, vb::vbNo, vb::vbCancel})
        for (bool valid : {true, false})
            for (bool adding : {false, true})
                cases.push_back({answer, valid, adding});
    int round = 0;
    for (const Case &c : cases) {
        const QString trace = QString("answer %1, %2, %3").arg(c.answer).arg(c.valid ? "valid" : "invalid", c.adding ? "new" : "edit");
        SCOPED_TRACE(trace.toStdString());
        // Each round starts from a freshly opened window with empty call lists, so the checks see
        // only that round's question and notifications.
        closeWindow();
        caller->calls.clear();
        dialogs.clear();
        open("Forage", key(hay, "Forage"), true);
        // The counter gives each round its own name, so the later lookup by "Desc" finds only this
        // round's insert.
        const QString name = QString("New hay %1").arg(++round);
        if (c.adding) {
            click("New");
            // An invalid new feed is invalid only because it has no name; its energy and protein
            // values are still typed.
            if (c.valid)
                w().cboDesc()->setEditText(name);
            typeInTab("mctlEnergy", 3, "2.1");
            typeInTab("mctlProtein", 1, "9.5");
        }
        setDM(70);
        // An invalid edit is made by typing a TDN of 150 %, which validation refuses.
        if (!c.valid && !c.adding)
            typeInTab("mctlEnergy", 1, "150");  // TDN above 100 %
        dialogs.answerMsgBox(c.answer);
        // With Yes on invalid values, validation shows its own box, so a second answer is
        // scripted.
        if (c.answer == vb::vbYes && !c.valid)
            dialogs.answerMsgBox(vb::vbOK);  // the validation message
        click("Energy");

        // Worked case: Yes on an invalid edit gives saved false and left false, so the window
        // stays on Forage in Edit with DM 70. No gives left true without a save.
        const bool saved = c.answer == vb::vbYes && c.valid;
        const bool left = c.answer == vb::vbNo || saved;
        EXPECT_EQ(w().LoadedFeedType(), left ? "Energy" : "Forage");
        EXPECT_EQ(checked("Energy"), left);
        EXPECT_EQ(checked("Forage"), !left);
        if (!left) {
            // Still on the feed, with its edits.
            EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 70);
            EXPECT_EQ(w().EditMode(), c.adding ? "AddNew" : "Edit");
        }
        const QVariant newId = db.scalar("SELECT FeedID FROM tbFeedDescNRC WHERE \"Desc\" = ?", {name});
        if (c.adding) {
            EXPECT_EQ(newId.isValid(), saved);
            EXPECT_EQ(caller->calls, saved ? QStringList{"AddNew(" + key(newId.toInt(), "Forage") + ",User," + name + ")"}
                                           : QStringList());
        } else {
            // 90 is hay's stored DM when nothing was saved; the reset below brings the next round
            // back to 90.
            EXPECT_DOUBLE_EQ(stored(hay, "DMPerc").toDouble(), saved ? 70 : 90);
            EXPECT_EQ(caller->calls, saved ? QStringList{"Edit(" + key(hay, "Forage") + ",User,Hay A)"} : QStringList());
            db.exec("UPDATE tbFeedNRC SET DMPerc = 90 WHERE FeedID = ?", {hay});
        }
        // One question, and the validation message when the values were refused.
        const QStringList boxes = windowBoxes();
        ASSERT_GE(boxes.size(), 1);
        EXPECT_EQ(boxes.size(), c.answer == vb::vbYes && !c.valid ? 2 : 1);
        // An unnamed new feed gets a question that ends with an empty name.
        EXPECT_EQ(boxes.first(), "Save changes to feed " + (c.adding ? (c.valid ? name : QString()) : QString("Hay A")));
        EXPECT_EQ(dialogs.calls().front().title, "Feed library");
        // Only the low three bits are compared, which keep the button set apart from other flags
        // in the value.
        EXPECT_EQ(dialogs.calls().front().buttons & 7, vb::vbYesNoCancel);
    }
}

TEST_F(FeedSaving, QuestionTextInFrenchAndNoQuestionForPublishedOrUnchangedFeeds)
{
    clsGlobal().setLanguage("French");
    // The French description is changed so the question can be checked for showing the name in the
    // current language.
    db.exec("UPDATE tbFeedDescNRC SET \"Desc\" = 'Foin A' WHERE FeedID = ? AND LanguageID = 'French'", {hay});
    open("Forage", key(hay, "Forage"), true);
    setDM(60);
    dialogs.answerMsgBox(vb::vbCancel);
    click("Energy");
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromUtf8("Sauvegarder les changements à l'aliment Foin A")});
    EXPECT_EQ(dialogs.calls().front().title, QString::fromUtf8("Bibliothèque d'aliment"));

    // A published feed is never saved: even a changed dry matter asks nothing.
    dialogs.clear();
    // "Barley hay" lives in the Default view. Navigation, a type change and closing must all pass
    // without a single box.
    clsGlobal().setFeedFilter("Default");
    closeWindow();
    open("Forage", key(db.feedIdByName("Barley hay"), "Forage"), true);
    setDM(50);
    click("MoveNext");
    click("Energy");
    closeWindow();
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(FeedSaving, OnlyTheFirstRefusingTabSpeaksAndComesForward)
{
    open("Forage", key(hay, "Forage"), true);
    // Two tabs are refused at once. The Vitamin tab is then selected so the test can see which
    // refusing tab comes forward.
    typeInTab("mctlEnergy", 1, "150");   // TDN above 100 %
    typeInTab("mctlProtein", 1, "250");  // CP above 200 %
    w().SelectTab("mctlVitamin");
    dialogs.answerMsgBox(vb::vbOK);
    click("Save");
    EXPECT_EQ(w().SelectedTabKey(), "mctlEnergy");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("total digestible nutrient")) << dialogs.messages()[0].toStdString();
    typeInTab("mctlEnergy", 1, "50");
    dialogs.answerMsgBox(vb::vbOK);
    click("Save");
    EXPECT_EQ(w().SelectedTabKey(), "mctlProtein");
    EXPECT_EQ(dialogs.messages().size(), 2);
    // Neither refused save wrote anything: TDN is still null and the caller was not told.
    EXPECT_TRUE(db.scalar("SELECT TDN FROM tbFeedNRC WHERE FeedID = ?", {hay}).isNull());
    EXPECT_TRUE(caller->calls.isEmpty());

    // A name made of blanks is no name.
    dialogs.clear();
    // The pending invalid edits are dropped by No before New goes on, so only one box appears.
    dialogs.answerMsgBox(vb::vbNo);
    click("New");  // the changes are dropped by No
    EXPECT_EQ(dialogs.calls().size(), 1u);
    dialogs.clear();
    dialogs.answerMsgBox(vb::vbOK);
    // Whitespace only: the save must treat this as an empty description.
    w().cboDesc()->setEditText("   ");
    click("Save");
    EXPECT_EQ(dialogs.messages(), QStringList{"Feed description is mandatory"});
    EXPECT_EQ(dialogs.calls().front().title, "Ruvanta");
    EXPECT_EQ(w().EditMode(), "AddNew");
}

TEST_F(FeedSaving, NewSwitchesTheViewToTheUsersFeedsUnlessAllFeedsAreShown)
{
    // An open ration enables the Ration view, which then holds a ration copy, so every view in the
    // table has a feed.
    caller->rationOpen = true;
    addFeed("Forage", "Ration", "Hay, ration copy");
    struct Case
    {
        const char *view;
        const char *after;
    };
    // Every view switches to User on New except All, which already shows user feeds.
    const Case cases[] = {{"Default", "User"}, {"Ration", "User"}, {"User", "User"}, {"All", "All"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        closeWindow();
        clsGlobal().setFeedFilter(c.view);
        open("Forage");
        click("New");
        EXPECT_EQ(w().EditMode(), "AddNew");
        EXPECT_EQ(clsGlobal().FeedFilter(), c.after);
        EXPECT_EQ(w().ShownFilter(), c.after);
        EXPECT_TRUE(checked(c.after));
        EXPECT_EQ(tool("FeedFilter")->text(), tool(c.after)->text());
        EXPECT_EQ(w().CurrentFeed()->FeedType(), "Forage");
    }
    // Nothing was changed in any round, so New never asks.
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(FeedSaving, SavedInactiveFeedIsNotToldAndAYesStoresANewFeedUnlisted)
{
    // An inactive feed is still saved on Save, but the caller gets no notification.
    db.exec("UPDATE tbFeedNRC SET IsActive = 0 WHERE FeedID = ?", {hay});
    open("Forage", key(hay, "Forage"), true);
    setDM(75);
    click("Save");
    EXPECT_DOUBLE_EQ(stored(hay, "DMPerc").toDouble(), 75);
    EXPECT_TRUE(caller->calls.isEmpty());

    // A new feed stored by a Yes is told "AddNew"; the window goes on to the
    // caller's action (here another type) without listing it.
    click("New");
    w().cboDesc()->setEditText("Straw");
    typeInTab("mctlEnergy", 3, "1.5");
    typeInTab("mctlProtein", 1, "4");
    dialogs.answerMsgBox(vb::vbYes);
    click("Energy");
    const QVariant id = db.scalar("SELECT FeedID FROM tbFeedDescNRC WHERE \"Desc\" = 'Straw'");
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(caller->calls, QStringList{"AddNew(" + key(id.toInt(), "Forage") + ",User,Straw)"});
    EXPECT_EQ(w().LoadedFeedType(), "Energy");
}

TEST_F(FeedSaving, ExitAsksOnceAndCancelKeepsTheWindow)
{
    struct Case
    {
        int answer;
        bool closes;
        double storedDM;
    };
    // Cancel keeps the window and 90 stored. No closes it, still with 90. Yes closes it and stores
    // 55.
    const Case cases[] = {{vb::vbCancel, false, 90}, {vb::vbNo, true, 90}, {vb::vbYes, true, 55}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        dialogs.clear();
        open("Forage", key(hay, "Forage"), true);
        setDM(55);
        dialogs.answerMsgBox(c.answer);
        click("Exit");
        // Delivers pending deferred deletions, so a window that was closed is destroyed before
        // Current() is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmFeedLibrary::Current() == nullptr, c.closes);
        EXPECT_EQ(dialogs.calls().size(), 1u);
        EXPECT_DOUBLE_EQ(stored(hay, "DMPerc").toDouble(), c.storedDM);
        if (!c.closes) {
            // The window is still open with its edits, so a No is scripted so that closing it does
            // not hit an unscripted question.
            dialogs.answerMsgBox(vb::vbNo);
            closeWindow();
        }
    }
    // Unchanged: no question at all.
    dialogs.clear();
    open("Forage", key(hay, "Forage"), true);
    click("Exit");
    EXPECT_EQ(frmFeedLibrary::Current(), nullptr);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(FeedSaving, AFailedSaveChangesNothingOnScreenAndTellsNoOne)
{
    open("Forage", key(hay, "Forage"), true);
    setDM(65);
    // The DM edit comes before the triggers, so only the Save runs into the refusal.
    refuseWrites();
    click("Save");
    EXPECT_FALSE(dialogs.failureBoxes().isEmpty());
    EXPECT_TRUE(windowBoxes().isEmpty());  // the feed model said it: no second box
    EXPECT_TRUE(caller->calls.isEmpty());
    EXPECT_DOUBLE_EQ(stored(hay, "DMPerc").toDouble(), 90);
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 65);
    EXPECT_EQ(w().EditMode(), "Edit");

    // The question's Yes that fails: the window stays on the feed with its edits.
    dialogs.clear();
    // The failed Yes must leave the window on Forage, with no type change and the edits kept.
    answers.push_back(vb::vbYes);
    click("Energy");
    EXPECT_EQ(windowBoxes(), QStringList{"Save changes to feed Hay A"});
    EXPECT_EQ(w().LoadedFeedType(), "Forage");
    EXPECT_TRUE(checked("Forage"));
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 65);
    EXPECT_TRUE(caller->calls.isEmpty());

    // A new feed whose first save fails stays a new feed on screen.
    dialogs.clear();
    // No drops the edit that could not be saved, letting New start a fresh feed.
    answers.push_back(vb::vbNo);
    click("New");
    ASSERT_EQ(w().EditMode(), "AddNew");
    w().cboDesc()->setEditText("Never stored");
    typeInTab("mctlEnergy", 3, "1.5");
    typeInTab("mctlProtein", 1, "4");
    click("Save");
    EXPECT_EQ(w().EditMode(), "AddNew");
    EXPECT_EQ(shownName(), "Never stored");
    // The feed that was never stored does not appear in the list, which stays empty.
    EXPECT_EQ(w().cboDesc()->ItemCount(), 0);
    EXPECT_TRUE(caller->calls.isEmpty());
    EXPECT_FALSE(db.scalar("SELECT FeedID FROM tbFeedDescNRC WHERE \"Desc\" = 'Never stored'").isValid());
}

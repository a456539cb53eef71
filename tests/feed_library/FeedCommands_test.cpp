/*
 * Google Test cases drive the feed library window's commands: My Feed, Save As, Rename, Delete,
 * the include box, toolbar states, Print Preview and Blend. Each test checks the database rows,
 * what the window shows and the notifications the RecordingCaller logged. The FeedCommands fixture
 * adds three things to the shared fixture: a trigger that makes the database refuse one kind of
 * change to a table, a message box answerer for the window's questions after such a refusal, and
 * memo writing through the modal memo dialog. Tests queue their dialog answers before the click
 * that raises them, then compare stored() values with the screen.
 */
#include "FeedLibraryFixture.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <array>
#include <cmath>
#include <deque>

#include "feed_library/frmMemo.h"
#include "feeds/blending/frmBlend.h"
#include "shared/IPrintEngine.h"
#include "shared/mdlPanelFactory.h"

using namespace feedlib;

namespace {

// Adds database refusal, scripted answers for the window's questions and memo writing to
// FeedLibraryTest; answers is read only by the handler that refuse() installs.
class FeedCommands : public FeedLibraryTest
{
protected:
    // Empties the print engine creator before the base teardown, so a RecordingReport installed by
    // one test cannot reach the next.
    void TearDown() override
    {
        mdlPanelFactory::setPrintEngineCreator({});
        FeedLibraryTest::TearDown();
    }
    // The feed model cannot write: every change of the named table is refused.
    void refuse(const QString &table, const QString &what)
    {
        // A BEFORE trigger that ends in RAISE(ABORT) makes SQLite fail each matching statement on
        // the table; for example, refuse("tbFeedNRC", "DELETE") creates refuse_tbFeedNRC_DELETE,
        // one trigger per table and operation.
        db.exec(QString("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(table, what));
        // Replaces the scripted message box handling for the rest of the test: failure boxes
        // titled Erreur are dismissed with vbIgnore, every other box takes the next queued answer,
        // and a box with nothing queued fails the test and returns 0.
        dialogs.onMsgBox([this](const ruvtest::ScriptedDialogs::Call &c) {
            if (c.title == "Erreur")
                return vb::vbIgnore;
            if (answers.empty()) {
                ADD_FAILURE() << "Unscripted message box: " << c.prompt.toStdString();
                return 0;
            }
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    // Prompts of the message boxes so far, leaving out the Erreur failure boxes, so a test sees
    // only the window's own questions.
    QStringList windowBoxes()
    {
        QStringList out;
        for (const auto &c : dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::MsgBox))
            if (c.title != "Erreur")
                out << c.prompt;
        return out;
    }
    qint32 idOf(const QString &name)
    {
        // Finds a feed by its English name; a name with no row comes back as 0, which the tests
        // read as not stored.
        return db.scalar("SELECT FeedID FROM tbFeedDescNRC WHERE \"Desc\" = ? AND LanguageID = 'English'", {name}).toInt();
    }
    // Opens the memo dialog of the feed on show and gives it a text.
    void writeMemo(const QString &text)
    {
        // The watcher is armed before the click because the memo dialog is modal: the timer finds
        // it while the click waits, fills the text and calls cmdAction_Click(0) from inside that
        // wait.
        whenShown([] { return frmFeedLibrary::Current()->findChild<frmMemo *>(); },
                  [text](frmMemo *d) {
                      d->txtMemo()->setPlainText(text);
                      d->cmdAction_Click(0);
                  });
        w().cmdMemo_Click();
    }
    // Replies in the order they are used, for boxes raised after refuse(); push them before the
    // click that asks.
    std::deque<int> answers;
};

// Records what the window hands the report builder.
struct ReportLog
{
    // One entry per engine call, in call order.
    QStringList calls;
};
// A print engine whose methods only append their name and argument to a shared log; the log
// outlives the engine, so the test reads the calls after the window has dropped it.
class RecordingReport : public IPrintEngine
{
public:
    explicit RecordingReport(std::shared_ptr<ReportLog> log) : m_log(std::move(log)) {}
    // Only the fact of the call is logged, not the ration itself.
    void setRation(std::shared_ptr<clsRationSheep>) override { m_log->calls << "Ration"; }
    void setReportName(const QString &n) override { m_log->calls << "ReportName(" + n + ")"; }
    void setFeedID(qint32 id) override { m_log->calls << QString("FeedID(%1)").arg(id); }
    void setRationName(const QString &n) override { m_log->calls << "RationName(" + n + ")"; }
    void Preview() override { m_log->calls << "Preview"; }

private:
    std::shared_ptr<ReportLog> m_log;
};

} // namespace

// A forage and an energy feed are each copied; every round closes the window, resets the filter to
// Default and clears the caller's log, because a copy switches the view to User.
TEST_F(FeedCommands, MyFeedCopiesAPublishedFeedAsPublished)
{
    clsGlobal().setFeedFilter("Default");
    for (const char *published : {"Alfalfa meal", "Fat, canola oil"}) {
        SCOPED_TRACE(published);
        closeWindow();
        clsGlobal().setFeedFilter("Default");
        caller->calls.clear();
        const qint32 source = db.feedIdByName(published);
        // The window type follows the source: Alfalfa meal opens as Forage, the other feed as
        // Energy.
        open(source == db.feedIdByName("Alfalfa meal") ? "Forage" : "Energy", key(source, source == db.feedIdByName("Alfalfa meal") ? "Forage" : "Energy"), true);
        ASSERT_TRUE(w().cmdDuplicate()->isEnabled());
        const QString name = QString("My ") + published;
        dialogs.answerInput(name);
        w().cmdDuplicate_Click();
        const qint32 copy = idOf(name);
        ASSERT_NE(copy, 0);
        // No check runs on published figures (a fat's TDN is above 100 %).
        EXPECT_TRUE(dialogs.messages().isEmpty());
        EXPECT_EQ(stored(copy, "Filter").toString(), "User");
        EXPECT_EQ(stored(copy, "IsActive").toInt(), 1);
        // The figures as shown: two decimals.
        for (const char *column : {"TDN", "EM", "CP", "NDF", "Ca", "Zn", "VitE"}) {
            const QVariant published = stored(source, column);
            // A missing figure stays missing; any other is expected rounded to two decimals, e.g.
            // 90.749 gives round(9074.9) / 100 = 90.75.
            if (published.isNull())
                EXPECT_TRUE(stored(copy, column).isNull()) << column;
            else
                EXPECT_DOUBLE_EQ(stored(copy, column).toDouble(), std::round(published.toDouble() * 100) / 100) << column;
        }
        // The other language keeps the published name.
        EXPECT_EQ(db.scalar("SELECT \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = 'French'", {copy}),
                  db.scalar("SELECT \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = 'French'", {source}));
        // The view becomes the user's feeds, with the copy on show.
        EXPECT_EQ(w().ShownFilter(), "User");
        EXPECT_EQ(clsGlobal().FeedFilter(), "User");
        EXPECT_TRUE(checked("User"));
        EXPECT_EQ(shownKey(), key(copy, w().LoadedFeedType()));
        EXPECT_EQ(w().cboDesc()->SelectedKey(), shownKey());
        EXPECT_EQ(w().EditMode(), "Edit");
        // Exactly one notification: the copy added under the User filter with its typed name.
        EXPECT_EQ(caller->calls, QStringList{"AddNew(" + shownKey() + ",User," + name + ")"});
        EXPECT_DOUBLE_EQ(stored(copy, "DMPerc").toDouble(), w().spnDMPerc()->value());
    }
}

TEST_F(FeedCommands, SaveAsAndMyFeedStoreWhatIsOnScreen)
{
    caller->rationOpen = true;
    clsGlobal().setFeedFilter("Ration");
    const qint32 ration = addFeed("Forage", "Ration", "Hay, ration copy");
    open("Forage", key(ration, "Forage"), true);
    setDM(60);
    typeInTab("mctlEnergy", 3, "1.95");
    // An invalid value on screen: My Feed checks first, as Save does.
    typeInTab("mctlEnergy", 1, "150");
    // Row 1 of the Energy tab (TDN) now holds 150, so the check shows one box, answered with OK;
    // no name is asked and the view stays Ration.
    dialogs.answerMsgBox(vb::vbOK);
    w().cmdDuplicate_Click();
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::InputBox).empty());
    EXPECT_EQ(w().ShownFilter(), "Ration");
    // With TDN back at 60 the check passes and the name box is answered.
    typeInTab("mctlEnergy", 1, "60");
    dialogs.answerInput("Hay, mine");
    w().cmdDuplicate_Click();
    const qint32 mine = idOf("Hay, mine");
    ASSERT_NE(mine, 0);
    // The copy holds the screen's DM 60, EM 1.95 and TDN 60, while the ration feed keeps its
    // stored DM 90.
    EXPECT_DOUBLE_EQ(stored(mine, "DMPerc").toDouble(), 60);
    EXPECT_DOUBLE_EQ(stored(mine, "EM").toDouble(), 1.95);
    EXPECT_DOUBLE_EQ(stored(mine, "TDN").toDouble(), 60);
    EXPECT_EQ(stored(mine, "Filter").toString(), "User");
    // The ration's copy keeps its stored values.
    EXPECT_DOUBLE_EQ(stored(ration, "DMPerc").toDouble(), 90);
    EXPECT_EQ(w().ShownFilter(), "User");
    EXPECT_EQ(shownKey(), key(mine, "Forage"));

    // Save as of an edited user feed: the copy holds the screen, the feed keeps its stored values.
    setDM(55);
    w().spnCost()->setValue(3);
    writeMemo("second cut");
    // The padded answer is stored trimmed, which is why idOf finds "Hay, second cut".
    dialogs.answerInput("  Hay, second cut  ");
    click("SaveAs");
    const qint32 second = idOf("Hay, second cut");
    ASSERT_NE(second, 0);
    EXPECT_DOUBLE_EQ(stored(second, "DMPerc").toDouble(), 55);
    // A cost of 3 on screen is stored as 30000, that is, times 10000 in metric units.
    EXPECT_EQ(stored(second, "Cost").toLongLong(), 30000);
    EXPECT_EQ(stored(second, "Memo").toString(), "second cut");
    EXPECT_DOUBLE_EQ(stored(mine, "DMPerc").toDouble(), 60);
    EXPECT_TRUE(stored(mine, "Memo").isNull());
    EXPECT_EQ(shownKey(), key(second, "Forage"));
    // Only the two User feeds are listed, in name order.
    EXPECT_EQ(listTexts(), (QStringList{"Hay, mine", "Hay, second cut"}));
    EXPECT_EQ(caller->calls.last(), "AddNew(" + key(second, "Forage") + ",User,Hay, second cut)");
    // The proposed name is the feed's; a cancelled or blank answer does nothing.
    EXPECT_EQ(dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::InputBox).back().defaultText, "Hay, mine");
    // An empty and a blank answer each create nothing, so the User count stays at two.
    for (const char *answer : {"", "   "}) {
        dialogs.answerInput(answer);
        click("SaveAs");
    }
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tbFeedNRC WHERE Filter = 'User'").toInt(), 2);
}

// While adding, Save As asks no name: the name typed in the list is used and no dialog of any kind
// appears.
TEST_F(FeedCommands, SaveAsWhileAddingSavesTheNewFeed)
{
    clsGlobal().setFeedFilter("User");
    open("Forage");
    ASSERT_EQ(w().EditMode(), "AddNew");
    EXPECT_TRUE(enabled("SaveAs"));
    w().cboDesc()->setEditText("Fresh hay");
    typeInTab("mctlEnergy", 3, "2");
    typeInTab("mctlProtein", 1, "10");
    click("SaveAs");
    EXPECT_TRUE(dialogs.calls().empty());
    const qint32 id = idOf("Fresh hay");
    ASSERT_NE(id, 0);
    EXPECT_EQ(shownKey(), key(id, "Forage"));
    EXPECT_EQ(w().EditMode(), "Edit");
    EXPECT_EQ(caller->calls, QStringList{"AddNew(" + key(id, "Forage") + ",User,Fresh hay)"});
}

TEST_F(FeedCommands, ACopyTheDatabaseRefusesChangesNothing)
{
    clsGlobal().setFeedFilter("Default");
    const qint32 alfalfa = db.feedIdByName("Alfalfa meal");
    open("Forage", key(alfalfa, "Forage"), true);
    const QStringList list = listTexts();
    // Inserting into tbFeedNRC is refused only after the window is open, so just the copy's write
    // fails.
    refuse("tbFeedNRC", "INSERT");
    dialogs.answerInput("Copy");
    w().cmdDuplicate_Click();
    // A failure box is shown but no window question, and the view, list, shown feed and in-memory
    // name all stay on Alfalfa meal.
    EXPECT_FALSE(dialogs.failureBoxes().isEmpty());
    EXPECT_TRUE(windowBoxes().isEmpty());
    EXPECT_EQ(w().ShownFilter(), "Default");
    EXPECT_EQ(clsGlobal().FeedFilter(), "Default");
    EXPECT_EQ(listTexts(), list);
    EXPECT_EQ(shownKey(), key(alfalfa, "Forage"));
    EXPECT_EQ(shownName(), "Alfalfa meal");
    EXPECT_EQ(w().CurrentFeed()->Descs("English"), "Alfalfa meal");
    EXPECT_TRUE(caller->calls.isEmpty());
    EXPECT_EQ(idOf("Copy"), 0);
}

TEST_F(FeedCommands, RenameStoresTheNameAndKeepsOtherPendingChanges)
{
    clsGlobal().setFeedFilter("User");
    // Hay A gets a distinct French name, Foin A, so the check below shows the rename writes both
    // languages.
    const qint32 a = addFeed("Forage", "User", "Hay A", 90, "2020-01-01T00:00:00.000", 1, "Foin A");
    const qint32 b = addFeed("Forage", "User", "Hay B");
    open("Forage", key(a, "Forage"), true);
    setDM(60);
    writeMemo("kept");
    dialogs.answerInput("Hay Z");
    click("Rename");
    EXPECT_EQ(dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::InputBox).back().prompt, "New name:");
    EXPECT_EQ(dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::InputBox).back().title, "Rename feed");
    for (const char *language : {"English", "French"})
        EXPECT_EQ(db.scalar("SELECT \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = ?", {a, language}).toString(),
                  "Hay Z");
    EXPECT_EQ(listTexts(), (QStringList{"Hay Z", "Hay B"}));
    EXPECT_EQ(shownName(), "Hay Z");
    EXPECT_EQ(caller->calls, QStringList{"Rename(" + key(a, "Forage") + ",User,Hay Z)"});
    // The dry matter and the memo are still changes: leaving asks, Yes stores them.
    dialogs.answerMsgBox(vb::vbYes);
    // The rename stored only the name: DM 60 and the memo are still pending, so moving away asks
    // once and Yes saves them.
    click("MoveLast");
    EXPECT_EQ(dialogs.messages(), QStringList{"Save changes to feed Hay Z"});
    EXPECT_DOUBLE_EQ(stored(a, "DMPerc").toDouble(), 60);
    EXPECT_EQ(stored(a, "Memo").toString(), "kept");
    EXPECT_EQ(shownKey(), key(b, "Forage"));

    // An inactive feed's new name is not told; a cancelled box does nothing.
    db.exec("UPDATE tbFeedNRC SET IsActive = 0 WHERE FeedID = ?", {b});
    // Hay B was made inactive directly in the database; reopening makes the window load that
    // state, and its rename then notifies nothing.
    closeWindow();
    open("Forage", key(b, "Forage"), true);
    caller->calls.clear();
    dialogs.answerInput("Hay Y");
    click("Rename");
    EXPECT_TRUE(caller->calls.isEmpty()) << caller->calls.join(" ").toStdString();
    EXPECT_EQ(shownName(), "Hay Y");
    dialogs.answerInput("");
    click("Rename");
    EXPECT_EQ(shownName(), "Hay Y");
}

TEST_F(FeedCommands, ARenameTheDatabaseRefusesChangesNothing)
{
    clsGlobal().setFeedFilter("User");
    const qint32 a = addFeed("Forage", "User", "Hay A");
    open("Forage", key(a, "Forage"), true);
    setDM(60);
    refuse("tbFeedDescNRC", "UPDATE");
    dialogs.answerInput("Hay Z");
    click("Rename");
    EXPECT_FALSE(dialogs.failureBoxes().isEmpty());
    EXPECT_EQ(listTexts(), QStringList{"Hay A"});
    EXPECT_EQ(shownName(), "Hay A");
    EXPECT_EQ(w().CurrentFeed()->Descs("English"), "Hay A");
    EXPECT_TRUE(caller->calls.isEmpty());
    // The dry matter is still asked about.
    answers.push_back(vb::vbNo);
    // The refusal handler answers No to the save question that New raises, since DM 60 is still
    // pending.
    click("New");
    EXPECT_EQ(windowBoxes(), QStringList{"Save changes to feed Hay A"});
}

TEST_F(FeedCommands, DeleteShowsTheNeighbourTheRuleNames)
{
    clsGlobal().setFeedFilter("User");
    struct Case
    {
        int deleted;   // position in A, B, C (0: the only feed of a list of one)
        QString shown; // name shown afterwards ("" = the add display)
    };
    // Deleting A shows B, deleting the middle B shows A and deleting the last C shows B; case 0
    // deletes the only feed and leaves the add display.
    const Case cases[] = {{1, "Hay B"}, {2, "Hay A"}, {3, "Hay B"}, {0, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deleted);
        closeWindow();
        dialogs.clear();
        caller->calls.clear();
        db.exec("DELETE FROM tbFeedNRC WHERE Filter = 'User'");
        QStringList keys;
        // Case 0 adds only Hay A; the other cases add all three in name order.
        for (const char *n : {"Hay A", "Hay B", "Hay C"})
            if (c.deleted || QString(n) == "Hay A")
                keys << key(addFeed("Forage", "User", n), "Forage");
        // std::max maps case 0 to position 1, the only key.
        const QString victim = keys.at(std::max(c.deleted, 1) - 1);
        open("Forage", victim, true);
        const QString name = shownName();
        dialogs.answerMsgBox(vb::vbYes);
        click("Delete");
        EXPECT_EQ(dialogs.messages(), QStringList{"Are you sure you want to delete feed " + name + "?"});
        // section("|", 0, 0) takes the id out of the "id|type" key.
        EXPECT_FALSE(db.scalar("SELECT FeedID FROM tbFeedNRC WHERE FeedID = ?", {victim.section("|", 0, 0).toInt()}).isValid());
        EXPECT_EQ(caller->calls.size(), 1);
        EXPECT_TRUE(caller->calls.value(0).startsWith("Delete(" + victim + ","));
        if (c.shown.isEmpty()) {
            EXPECT_EQ(w().EditMode(), "AddNew");
            EXPECT_EQ(w().CurrentFeed()->FeedType(), "Forage");
            // With no feed left, the notification carries an empty filter and name.
            EXPECT_EQ(caller->calls.value(0), "Delete(" + victim + ",,)");
        } else {
            EXPECT_EQ(shownName(), c.shown);
            EXPECT_EQ(w().cboDesc()->ItemCount(), 2);
            // Two feeds remain, and the notification carries the User filter but no name.
            EXPECT_EQ(caller->calls.value(0), "Delete(" + victim + ",User,)");
        }
    }
}

TEST_F(FeedCommands, DeleteAsksAndAFailedDeleteChangesNothing)
{
    clsGlobal().setFeedFilter("User");
    const qint32 a = addFeed("Forage", "User", "Hay A", 90, "2020-01-01T00:00:00.000", 0);
    const qint32 b = addFeed("Forage", "User", "Hay B");
    open("Forage", key(a, "Forage"), true);
    dialogs.answerMsgBox(vb::vbNo);
    click("Delete");
    EXPECT_TRUE(stored(a, "FeedID").isValid());
    EXPECT_EQ(listTexts(), (QStringList{"Hay A", "Hay B"}));
    // An inactive feed goes without a word to the caller.
    dialogs.answerMsgBox(vb::vbYes);
    // Yes deletes the inactive Hay A without notifying the caller, and Hay B is shown next.
    click("Delete");
    EXPECT_FALSE(stored(a, "FeedID").isValid());
    EXPECT_TRUE(caller->calls.isEmpty());
    EXPECT_EQ(shownKey(), key(b, "Forage"));
    // The database refuses: list, feed and caller as they were.
    refuse("tbFeedNRC", "DELETE");
    // After refuse() the delete question is answered from answers, not from the scripted dialogs.
    answers.push_back(vb::vbYes);
    click("Delete");
    EXPECT_FALSE(dialogs.failureBoxes().isEmpty());
    EXPECT_TRUE(stored(b, "FeedID").isValid());
    EXPECT_EQ(listTexts(), QStringList{"Hay B"});
    EXPECT_EQ(shownKey(), key(b, "Forage"));
    EXPECT_EQ(w().EditMode(), "Edit");
    EXPECT_TRUE(caller->calls.isEmpty());
}

TEST_F(FeedCommands, IncludeCheckBoxStoresAtOnceAndTellsOnlyWhereTheListsShowTheFeed)
{
    const qint32 hay = addFeed("Forage", "User", "Hay A");
    const qint32 alfalfa = db.feedIdByName("Alfalfa meal");
    struct Case
    {
        qint32 id;
        const char *includeNRC;
        bool check;
        QString told;
    };
    // includeNRC is the NRC forage setting. With "0", checking the published alfalfa stores it
    // active but notifies nothing, while the user feed is notified under either setting.
    const Case cases[] = {
        {hay, "1", false, "Deactivate(" + key(hay, "Forage") + ",User,)"},
        {hay, "1", true, "Activate(" + key(hay, "Forage") + ",User,Hay A)"},
        {alfalfa, "1", true, "Activate(" + key(alfalfa, "Forage") + ",Default,Alfalfa meal)"},
        {alfalfa, "1", false, "Deactivate(" + key(alfalfa, "Forage") + ",Default,)"},
        {alfalfa, "0", true, ""},
        {hay, "0", false, "Deactivate(" + key(hay, "Forage") + ",User,)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.told.toStdString());
        clsGlobal().setIncludeNRCForage(c.includeNRC);
        caller->calls.clear();
        open("Forage", key(c.id, "Forage"), true);
        ASSERT_TRUE(w().chkActivateFeed()->isEnabled());
        w().chkActivateFeed()->setChecked(c.check);
        // The box is set first and the handler called afterwards, as a user click would do.
        w().chkActivateFeed_Click();
        EXPECT_EQ(stored(c.id, "IsActive").toInt(), c.check ? 1 : 0);
        EXPECT_EQ(caller->calls, c.told.isEmpty() ? QStringList() : QStringList{c.told});
        // A click that leaves the value as stored does nothing.
        w().chkActivateFeed_Click();
        // The second call finds the box equal to the stored value and adds no notification.
        EXPECT_EQ(caller->calls.size(), c.told.isEmpty() ? 0 : 1);
    }
    // No question follows: the inclusion is no change of the feed's values.
    click("MoveFirst");
    // Moving to another feed asks nothing, so the include change is not a pending change of the
    // feed.
    EXPECT_TRUE(dialogs.calls().empty());

    // The database refuses: the box shows the stored value again, nothing is told.
    open("Forage", key(hay, "Forage"), true);
    // The state before the refused click, which the box, the feed and the row must all keep.
    const bool before = w().chkActivateFeed()->isChecked();
    refuse("tbFeedNRC", "UPDATE");
    w().chkActivateFeed()->setChecked(!before);
    w().chkActivateFeed_Click();
    EXPECT_FALSE(dialogs.failureBoxes().isEmpty());
    EXPECT_EQ(w().chkActivateFeed()->isChecked(), before);
    EXPECT_EQ(w().CurrentFeed()->IsActive(), before ? 1 : 0);
    EXPECT_EQ(stored(hay, "IsActive").toInt(), before ? 1 : 0);
}

TEST_F(FeedCommands, IncludeBoxOfANewAndOfARationFeed)
{
    caller->rationOpen = true;
    const qint32 copy = addFeed("Forage", "Ration", "Hay, ration copy");
    open("Forage", key(copy, "Forage"), true);
    // A ration copy shows the box but disabled; a new feed hides it, and a click on the hidden box
    // notifies nothing.
    EXPECT_TRUE(w().chkActivateFeed()->isVisible());
    EXPECT_FALSE(w().chkActivateFeed()->isEnabled());
    click("New");
    EXPECT_FALSE(w().chkActivateFeed()->isVisible());
    w().chkActivateFeed()->setChecked(false);
    w().chkActivateFeed_Click();
    EXPECT_TRUE(caller->calls.isEmpty());
}

TEST_F(FeedCommands, ToolAndButtonStatesOfEachDisplay)
{
    caller->rationOpen = true;
    const qint32 user = addFeed("Forage", "User", "Hay A");
    const qint32 copy = addFeed("Forage", "Ration", "Hay, ration copy");
    const qint32 published = db.feedIdByName("Alfalfa meal");
    struct Case
    {
        const char *what;
        qint32 id;  // 0: a new feed
        const char *view;
        // New, Blend, Delete, Save, SaveAs, Rename, PrintPreview, My Feed, memo, include
        std::array<bool, 10> on;
    };
    const Case cases[] = {
        {"locked", published, "Default", {true, true, false, false, false, false, true, true, false, true}},
        {"adding", 0, "User", {false, false, false, true, true, false, false, false, false, false}},
        {"user", user, "User", {true, true, true, true, true, true, true, false, true, true}},
        {"ration", copy, "Ration", {true, true, false, true, false, true, true, true, true, false}},
        {"ration in all", copy, "All", {true, true, false, true, false, true, true, true, true, false}},
    };
    // The first seven flags of each case are these toolbar tools, in this order; flags 7 to 9 are
    // read from widgets.
    const char *tools[] = {"New", "Blend", "Delete", "Save", "SaveAs", "Rename", "PrintPreview"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        closeWindow();
        clsGlobal().setFeedFilter(c.view);
        // A new feed is reached by opening without a key and clicking New.
        open("Forage", c.id ? key(c.id, "Forage") : QString(), c.id != 0);
        if (!c.id)
            click("New");
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(enabled(tools[i]), c.on[size_t(i)]) << tools[i];
        EXPECT_EQ(w().cmdDuplicate()->isEnabled(), c.on[7]);
        EXPECT_EQ(w().cmdMemo()->isEnabled(), c.on[8]);
        // The include box counts as on only when it is both visible and enabled.
        EXPECT_EQ(w().chkActivateFeed()->isVisible() && w().chkActivateFeed()->isEnabled(), c.on[9]);
        EXPECT_TRUE(enabled("HelpTopics"));
        EXPECT_TRUE(enabled("Exit"));
    }
}

TEST_F(FeedCommands, PrintPreviewHandsTheStoredFeedToTheReport)
{
    caller->rationOpen = true;
    caller->rationName = "Spring.rvr";
    const qint32 hay = addFeed("Forage", "User", "Hay A");
    open("Forage", key(hay, "Forage"), true);
    auto log = std::make_shared<ReportLog>();
    // Each engine the window asks for records into the same log; TearDown empties the creator
    // again.
    mdlPanelFactory::setPrintEngineCreator([log] { return std::make_unique<RecordingReport>(log); });
    click("PrintPreview");
    // The report receives the stored feed's id, its report name and the open ration's name, then
    // previews, in this order.
    EXPECT_EQ(log->calls, (QStringList{"ReportName(Feed.rpt)", QString("FeedID(%1)").arg(hay), "RationName(Spring.rvr)",
                                       "Preview"}));
}

TEST_F(FeedCommands, BlendAsksThenOpensTheDialogOnTheWindowsType)
{
    clsGlobal().setFeedFilter("User");
    const qint32 barley = addFeed("Energy", "User", "Barley, ours");
    open("Energy", key(barley, "Energy"), true);
    setDM(50);
    // Cancel on the save question stops the blend: no dialog opens and the changed DM 50 stays.
    dialogs.answerMsgBox(vb::vbCancel);
    click("Blend");
    EXPECT_EQ(frmBlend::Current(), nullptr);
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
    QString typeOffered;
    // Armed before the click because the blend dialog is modal; the dialog is read and then
    // rejected from inside that wait.
    whenShown([] { return frmBlend::Current(); },
              [&typeOffered](frmBlend *d) {
                  typeOffered = d->FeedType();
                  d->reject();
              });
    // No drops the pending change before the blend dialog opens.
    dialogs.answerMsgBox(vb::vbNo);
    click("Blend");
    EXPECT_EQ(typeOffered, "Energy");
    // No dropped the changes: the feed is on show as stored.
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 90);
    // Two save questions in all, one per Blend click.
    EXPECT_EQ(dialogs.calls().size(), 2u);
}

TEST_F(FeedCommands, ANewBlendIsShownInTheViewsThatListItAndToldInEveryView)
{
    caller->rationOpen = true;
    addFeed("Energy", "Ration", "Corn, ration copy");
    const qint32 barley = addFeed("Energy", "User", "Barley, ours");
    struct Case
    {
        const char *view;
        bool shown;
    };
    // Only views that list User feeds show the new blend; every view is notified.
    const Case cases[] = {{"User", true}, {"All", true}, {"Default", false}, {"Ration", false}};
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.view);
        closeWindow();
        caller->calls.clear();
        clsGlobal().setFeedFilter(c.view);
        open("Energy");
        const QString before = shownKey();
        // The database is not reset between rounds, so each blend gets its own name and key.
        const QString name = QString("Blend %1").arg(++n);
        const QString blend = key(addFeed("Energy", "User", name), "Energy");
        // The blend's row is stored first, and the window is then handed its key and name.
        w().HandleNewBlend(blend, name);
        EXPECT_EQ(shownKey(), c.shown ? blend : before);
        EXPECT_EQ(w().cboDesc()->HasKey(blend), c.shown);
        EXPECT_EQ(caller->calls, QStringList{"AddNew(" + blend + ",User," + name + ")"});
    }
    (void)barley;
}

/*
 * Drives the main window through its toolbar, its key handler, its close path and its notification
 * handlers, using doubles that write each call to one shared log. The fixture builds a
 * ScriptedMain on a temporary feed database, shows it, loads a test requirement record into the
 * animal panel double and clears the log. Each test then compares the log, the mode, the toolbar
 * state, the visible panel and the reported transitions against tables of cases. Dialogs are
 * answered in advance from a queue, so every question the window asks must have an answer queued
 * in the order it is asked. The last test uses a plain frmMain with the real panels instead of the
 * doubles.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSettings>

#include "feed_library/frmFeedLibrary.h"
#include "feeds/clsFeedSheep.h"
#include "formulation/clsNRCSheep.h"
#include "formulation/clsRationSheep.h"
#include "foundation/clsGlobal.h"
#include "main_window/frmMain.h"
#include "platform/ToolBarSet.h"
#include "platform/TransitionContainer.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"
#include "MainWindowDoubles.h"

using ruvtest::ScriptedDialogs;

// Placed in Qt's namespace so GoogleTest finds these printers for QString and QStringList by
// argument-dependent lookup and prints text in failure messages instead of raw bytes.
QT_BEGIN_NAMESPACE
// Readable failures for texts and lists of texts.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(" | ").toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

// A main window whose ration file is scripted: whether one is open, whether
// it changed, and what a save answers. Every call is logged.
class ScriptedMain : public frmMain
{
public:
    // The log is the one the installed doubles write to (the fixture passes doubles.log), so
    // ration-file calls and panel calls land in a single ordered list.
    explicit ScriptedMain(mwtest::Log log) : m_log(std::move(log)) {}
    // An empty openName stands for "no ration file open"; tests open or close a file just by
    // setting this string.
    bool RationIsOpen() const override { return !openName.isEmpty(); }
    QString OpenRationName() const override { return openName; }
    bool RationHasChanged() override { return changed; }
    // Logs 0 for Save and 1 for Save As. When saveChooses is set, the caller's pointer is replaced
    // with a fresh ration, as a real save dialog would hand back the ration it wrote.
    bool RationSave(std::shared_ptr<clsRationSheep> &ration, bool bSaveAs) override
    {
        m_log->append(QStringLiteral("RationSave(%1)").arg(bSaveAs));
        if (saveChooses)
            ration = std::make_shared<clsRationSheep>();
        return saveSucceeds;
    }
    void RationOpen(std::shared_ptr<clsRationSheep> &ration) override
    {
        m_log->append("RationOpen");
        // With openChooses cleared, the caller's ration is left untouched, as when the open dialog
        // is cancelled; the file-command table expects no RationDisplay to follow in that case.
        if (!openChooses)
            return;
        // A file that holds a feed, as most do (one without is said so).
        ration = std::make_shared<clsRationSheep>();
        auto hay = std::make_shared<clsFeedSheep>();
        hay->setFeedType("Forage");
        ration->FltFeeds()->Add("Forage", hay);
    }
    void RationDisplay(const std::shared_ptr<clsRationSheep> &) override { m_log->append("RationDisplay"); }
    void RationClose() override { m_log->append("RationClose"); }
    void RationPreview() override { m_log->append("RationPreview"); }
    void RemoveRationFeedFromDatabase() override { m_log->append("RemoveRationFeedFromDatabase"); }

    QString openName;
    bool changed = false;
    // Defaults give an unchanged ration whose save succeeds and whose dialogs pick a file; each
    // test changes only what it needs.
    bool saveSucceeds = true;
    bool saveChooses = true;
    bool openChooses = true;

private:
    mwtest::Log m_log;
};

// A feed in memory, with what the engine reads.
std::shared_ptr<clsFeedSheep> feed(qint32 id, const QString &type, double em, double cp, double qtyDM = 0)
{
    // The dry matter is fixed at 90 for every feed, so only the energy, protein and quantity
    // passed in differ between test feeds.
    auto f = std::make_shared<clsFeedSheep>();
    f->setFeedID(id);
    f->setFeedType(type);
    f->setEM(em);
    f->setCP(cp);
    f->setDMPerc(90);
    f->setQtyDM(qtyDM);
    return f;
}

// Every candidate gets the same energy (2.5) and protein (12), so rations balanced from these
// candidates differ only in which feed they hold.
FeedFltDictionaryPtr candidates(std::initializer_list<qint32> ids, const QString &type)
{
    auto d = std::make_shared<FeedFltDictionary>();
    for (qint32 id : ids)
        d->Add(id, feed(id, type, 2.5, 12));
    return d;
}

class MainWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Settings are cleared before the global options are written, so no value from an earlier
        // test or run leaks into this one.
        ruvtest::TestEnv::clearSettings();
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        clsGlobal g;
        g.setDatabasePathAndName(db.path());
        g.setLanguage("English");
        g.setTransitionOnBalance("None");
        g.setTransitionOnFileOp("None");
        // Transitions on balance and on file operations are set to "None", so the tests that
        // expect effect 7 with a zero fourth value rely on these two lines.
        g.setExpert("Brivo");
        // A requirement row of the test's own, loaded into the animal record.
        db.exec("DELETE FROM Static_NRC_Req WHERE AnimalID='Test'");
        db.exec("INSERT INTO Static_NRC_Req (AnimalID, StageID, WeightID, DMI, ADG, DE, EM, CP, Ca, P, VitA, VitE)"
                " VALUES ('Test', 'Maint', 'W50', 1.0, 10, 2.4, 2.0, 95, 2.0, 1.8, 2350, 15)");
        window = std::make_unique<ScriptedMain>(doubles.log);
        // Each transition the window runs is recorded as "container:tag:effect:fourth value".
        // Tests compare this list to check which container animated, under which tag, and with
        // what numbers.
        QObject::connect(window.get(), &frmMain::TransitionRan, [this](const QString &c, const QString &tag, int e, int d) {
            transitions << QStringLiteral("%1:%2:%3:%4").arg(c, tag).arg(e).arg(d);
        });
        // Display runs before the animal record is set, because the animal panel double exists
        // only once Display has created the panels.
        window->Display();
        auto animal = std::make_shared<clsNRCSheep>();
        animal->setAnimalID("Test");
        animal->setStageID("Maint");
        animal->setWeightID("W50");
        // Load reads the requirement row inserted above, keyed by the animal, stage and weight ids
        // set just before.
        animal->Load();
        animalPanel()->animal = animal;
        // Display has already logged its start-up calls; clearing the log here means each test
        // sees only the calls it causes.
        log().clear();
    }

    void TearDown() override
    {
        // The abort tag makes close skip the leave and save questions, so teardown needs no queued
        // dialog answers. The check skips windows a test has already unloaded.
        if (window && !window->IsUnloaded()) {
            window->setTag("UnloadFromAbort");
            window->close();
        }
        // The window is destroyed here, before the fixture members, so it goes while the dialogs,
        // doubles and database it uses still exist.
        window.reset();
    }

    QStringList &log() { return *doubles.log; }
    // These casts return null if the window holds panels other than the doubles. Tests that use
    // the returned pointer assume the doubles are installed.
    mwtest::AnimalPanel *animalPanel() { return dynamic_cast<mwtest::AnimalPanel *>(window->ctlAnimal()); }
    mwtest::FeedPanel *feedPanel() { return dynamic_cast<mwtest::FeedPanel *>(window->ctlFeed()); }
    mwtest::ResultsPanel *resultsPanel() { return dynamic_cast<mwtest::ResultsPanel *>(window->ctlResults()); }
    QAction *tool(const char *id) { return window->Toolbar()->Tool(id); }
    // Clicking goes through ToolClick with the toolbar's own action. A test therefore exercises
    // the same dispatch a user click reaches.
    void click(const char *id) { window->ToolClick(tool(id)); }

    // A selection the engine balances into one ration per forage candidate.
    void selectTwoForages()
    {
        // Two forage candidates and no fixed feeds: the balance test expects exactly two rations
        // from this selection.
        feedPanel()->forage = candidates({11, 12}, "Forage");
        feedPanel()->fix = nullptr;
    }

    // The database is declared first, so it is built before the doubles and the window and is
    // destroyed after them.
    ruvtest::TempFeedDb db;
    mwtest::InstalledDoubles doubles;
    ScriptedDialogs dialogs;
    std::unique_ptr<ScriptedMain> window;
    QStringList transitions;
};

std::map<QString, bool> enabledTools(ToolBarSet *set)
{
    std::map<QString, bool> out;
    // A fixed list of fifteen tool ids. Comparing whole maps shows every tool whose state differs,
    // not just the first one.
    for (const char *t : {"Close", "Save", "SaveAs", "PrintPreview", "Select", "Balance", "Expert", "Open", "Exit",
                          "Forage", "Energy", "Protein", "Mineral", "Options", "HelpTopics"})
        out[t] = set->isEnabled(t);
    return out;
}

} // namespace

// Pins the state right after Display: Select mode, the feed panel shown, the results panel not yet
// added to the feed container, and no transition run.
TEST_F(MainWindow, StartsInSelectModeWithTheFeedSelectionShown)
{
    EXPECT_EQ(window->Mode(), "Select");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->transFeed()->currentWidget(), feedPanel());
    EXPECT_EQ(window->transAnimal()->currentWidget(), animalPanel());
    EXPECT_FALSE(resultsPanel()->isVisible());
    EXPECT_EQ(window->transFeed()->indexOf(resultsPanel()), -1);
    EXPECT_TRUE(window->transAnimal()->isEnabled());
    EXPECT_EQ(window->windowTitle(), " (New ration) - Ruvanta");
    EXPECT_EQ(window->StatusText(), "  " + db.path() + "  ");
    EXPECT_TRUE(transitions.isEmpty());
    EXPECT_EQ(window->objectName(), "frmMain");
    EXPECT_EQ(window->property("RationIsOpen").toBool(), false);
}

TEST_F(MainWindow, StartUpOrderAndPanelsCreatedOnce)
{
    // A separate set of doubles and a separate log, so the start-up calls of this second window
    // can be compared without the fixture's.
    mwtest::InstalledDoubles fresh;
    auto w = std::make_unique<ScriptedMain>(fresh.log);
    w->Display();
    // On a first Display, the ration feeds are removed from the database before the feed combo
    // boxes are filled.
    EXPECT_EQ(*fresh.log, QStringList({"RemoveRationFeedFromDatabase", "ctlFeed.InitFeedCbos"}));
    QWidget *animal = w->ctlAnimal()->widget();
    w->Display(); // a second call finds the panels and makes none
    EXPECT_EQ(w->ctlAnimal()->widget(), animal);
    EXPECT_EQ(w->findChildren<QWidget *>("ctlAnimal").size(), 1);
    EXPECT_EQ(w->findChildren<QWidget *>("ctlFeed").size(), 1);
    EXPECT_EQ(w->findChildren<QWidget *>("ctlResults").size(), 1);
    // Unloading closes every other window, the fixture's main window too.
    window->setTag("UnloadFromAbort");
    w->setTag("UnloadFromAbort");
    w->close();
}

TEST_F(MainWindow, CaptionInFrench)
{
    // The caption is read again from the language setting on each refresh. Without a file it shows
    // the "new ration" text; with one it shows the file name.
    clsGlobal().setLanguage("French");
    window->RefreshFrmCaption();
    EXPECT_EQ(window->windowTitle(), " (Nouvelle ration) - Ruvanta");
    window->openName = "Ewe-Maintenance (26-12-14).rvr";
    window->RefreshFrmCaption();
    EXPECT_EQ(window->windowTitle(), " Ewe-Maintenance (26-12-14).rvr - Ruvanta");
}

TEST_F(MainWindow, TransitionEffectTable)
{
    struct Row
    {
        const char *setting;
        int onBalance, onFileOp;
    };
    // Setting names are matched exactly: "None" maps to 7 and "none" to 0, and an unknown name
    // such as "ssFoo" maps to 0. Several effects are allowed only on balance and give 0 for file
    // operations; any other event kind always gives 0.
    const Row rows[] = {{"None", 7, 7},    {"ssCoverDown", 7, 7}, {"ssRandomBarsHorizontal", 36, 0},
                        {"ssDissolve", 15, 0}, {"ssBlindsHorizontal", 1, 1}, {"ssBoxIn", 3, 0},
                        {"ssBoxOut", 4, 0}, {"ssFoo", 0, 0},     {"none", 0, 0}};
    for (const Row &r : rows) {
        EXPECT_EQ(frmMain::TransitionEffect("OnBalance", r.setting), r.onBalance) << r.setting;
        EXPECT_EQ(frmMain::TransitionEffect("OnFileOp", r.setting), r.onFileOp) << r.setting;
        EXPECT_EQ(frmMain::TransitionEffect("OnOther", r.setting), 0) << r.setting;
    }
    clsGlobal().setTransitionOnBalance("ssBoxIn");
    // GetTransition reads the stored setting for the event kind and maps it through the same
    // table.
    EXPECT_EQ(window->GetTransition("OnBalance"), 3);
}

TEST_F(MainWindow, CombinationCounts)
{
    auto fix = std::make_shared<FeedFixDictionary>();
    // A fixed mineral used only to see whether fixed feeds add to the count.
    fix->Add("Mineral", feed(3, "Mineral", 0, 0, 0.01));
    // A negative count stands for a missing dictionary (null). Entries carry null feeds because
    // only the number of entries matters to the count.
    auto n = [](int count) -> FeedFltDictionaryPtr {
        if (count < 0)
            return nullptr;
        auto d = std::make_shared<FeedFltDictionary>();
        for (int i = 1; i <= count; ++i)
            d->Add(i, nullptr);
        return d;
    };
    struct Row
    {
        int forage, energy, protein;
        bool withFix;
        qint64 count;
    };
    // The count is the sum of running products over the dictionaries present, in forage, energy,
    // protein order: 3,2,4 gives 3 + 3·2 + 3·2·4 = 33; 3,none,4 gives 3 + 3·4 = 15. Fixed feeds
    // add one combination only when nothing else is present (1), and nothing when other
    // dictionaries are there (2,3 with fix gives 8).
    const Row rows[] = {
        {3, 2, 4, false, 33}, {3, -1, 4, false, 15}, {-1, 2, 4, false, 10}, {-1, -1, -1, true, 1},
        {5, -1, -1, false, 5}, {-1, -1, -1, false, 0}, {2, 3, -1, true, 8},  {-1, -1, 6, true, 6},
    };
    for (const Row &r : rows)
        EXPECT_EQ(frmMain::MaxPossibleCombinations(n(r.forage), n(r.energy), n(r.protein), r.withFix ? fix : nullptr),
                  r.count)
            << r.forage << "," << r.energy << "," << r.protein;
    // An empty fixed dictionary counts as none.
    EXPECT_EQ(frmMain::MaxPossibleCombinations(nullptr, nullptr, nullptr, std::make_shared<FeedFixDictionary>()), 0);
    // Beyond 32 bits: 2000 forages, 1500 energy feeds and 1000 protein feeds.
    EXPECT_EQ(frmMain::MaxPossibleCombinations(n(2000), n(1500), n(1000), nullptr),
              qint64(2000) + 2000LL * 1500 + 2000LL * 1500 * 1000);

    // The instance method reads the three slots from the feed panel and must agree with the static
    // result for 3, 2, 4.
    feedPanel()->forage = n(3);
    feedPanel()->energy = n(2);
    feedPanel()->protein = n(4);
    EXPECT_EQ(window->GetMaxPossibleCombinations(), 33);
}

TEST_F(MainWindow, BalanceShowsTheResultsThenSelectReturns)
{
    selectTwoForages();
    feedPanel()->nbSelected = 1;
    click("Balance");

    // Order of one balancing: check the selection, read the feeds, compute rations, filter them by
    // the number of selected feeds, keep a backup, filter, display, then move focus to the
    // results.
    EXPECT_EQ(log(), QStringList({"ctlFeed.ValidFeedSelection", "ctlFeed.GetSelectedFeeds", "ctlResults.Rations",
                                  "ctlResults.FilterNbOfSelectedFeed(1)", "ctlResults.FilterRationsBackup",
                                  "ctlResults.FilterRations", "ctlResults.DisplayRations", "ctlResults.GrabFocus"}));
    ASSERT_TRUE(resultsPanel()->rations);
    EXPECT_EQ(resultsPanel()->rations->Count(), 2);
    // With no ration file open, the candidate rations stay unnamed.
    for (const auto &kv : *resultsPanel()->rations)
        EXPECT_TRUE(kv.second->RationName().isEmpty());
    EXPECT_EQ(window->Mode(), "Result");
    // One transition on the feed container, tagged Display, with the effect from the "None"
    // setting.
    EXPECT_EQ(transitions, QStringList({"transFeed:Display:7:0"}));
    EXPECT_EQ(window->transFeed()->currentWidget(), resultsPanel());
    EXPECT_TRUE(resultsPanel()->isVisible());
    EXPECT_FALSE(feedPanel()->isVisible());
    // The animal container is disabled while results are shown, and enabled again on return to
    // Select.
    EXPECT_FALSE(window->transAnimal()->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    // The wait cursor pushed during balancing must be popped again, leaving no override cursor.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const RationDictionaryPtr first = resultsPanel()->rations;
    log().clear();
    click("Select");
    // Going back to Select saves the results panel's settings and takes the panel out of the feed
    // container again.
    EXPECT_EQ(log(), QStringList({"ctlResults.SaveSettings"}));
    EXPECT_EQ(window->Mode(), "Select");
    EXPECT_EQ(transitions, QStringList({"transFeed:Display:7:0", "transFeed:Select:7:0"}));
    EXPECT_EQ(window->transFeed()->currentWidget(), feedPanel());
    EXPECT_TRUE(feedPanel()->isVisible());
    EXPECT_FALSE(resultsPanel()->isVisible());
    EXPECT_EQ(window->transFeed()->indexOf(resultsPanel()), -1);
    EXPECT_TRUE(window->transAnimal()->isEnabled());
    EXPECT_EQ(resultsPanel()->rations, first); // the results keep their rations

    // Clicking Balance again must produce a new dictionary, not reuse the one kept from before.
    click("Balance");
    EXPECT_NE(resultsPanel()->rations, first); // a new balancing replaces them
    EXPECT_EQ(window->Mode(), "Result");
}

TEST_F(MainWindow, BalanceThatStopsEarlyLeavesSelectMode)
{
    struct Case
    {
        bool valid, loaded;
        QStringList calls;
    };
    // Two stopping points: an invalid selection ends after the check, and an unloaded selection
    // ends after the feeds are read. The table lists the full log expected for each.
    const Case cases[] = {
        {false, true, {"ctlFeed.ValidFeedSelection"}},
        {true, false, {"ctlFeed.ValidFeedSelection", "ctlFeed.GetSelectedFeeds"}},
    };
    selectTwoForages();
    for (const Case &c : cases) {
        log().clear();
        feedPanel()->valid = c.valid;
        feedPanel()->loaded = c.loaded;
        // F12 with no modifier goes down the same path as the Balance tool.
        window->Form_KeyUp(123, 0); // F12
        EXPECT_EQ(log(), c.calls);
        EXPECT_EQ(window->Mode(), "Select");
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // No transition, dialog or cursor change is left behind when balancing stops early.
        EXPECT_TRUE(transitions.isEmpty());
        EXPECT_EQ(window->transFeed()->currentWidget(), feedPanel());
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MainWindow, AnimatedBalanceHasTheResultsInPlaceWhenTheCallReturns)
{
    // An animated setting: the recorded transition carries effect 15 and a nonzero fourth value.
    // The results must still be the current widget as soon as the click returns.
    clsGlobal().setTransitionOnBalance("ssDissolve");
    selectTwoForages();
    click("Balance");
    EXPECT_EQ(transitions, QStringList({"transFeed:Display:15:800"}));
    EXPECT_EQ(window->transFeed()->currentWidget(), resultsPanel());
    EXPECT_EQ(window->Mode(), "Result");
}

TEST_F(MainWindow, BalanceWithARationFileOpenNamesTheCandidatesAndKeepsOne)
{
    window->openName = "Flock.rvr";
    selectTwoForages();
    click("Balance");
    // With a file open, keeping only the open ration replaces the usual filtering step, and every
    // candidate is named after the file.
    EXPECT_TRUE(log().contains("ctlResults.KeepOpenRationOnly"));
    EXPECT_FALSE(log().contains("ctlResults.FilterRations"));
    ASSERT_TRUE(resultsPanel()->rations);
    for (const auto &kv : *resultsPanel()->rations)
        EXPECT_EQ(kv.second->RationName(), "Flock.rvr");
}

TEST_F(MainWindow, ToolEnablingByMode)
{
    using Map = std::map<QString, bool>;
    // Tools expected to be enabled in every row. `with` merges them into each row's mode-specific
    // map.
    const Map always = {{"Open", true},    {"Exit", true},    {"Forage", true},  {"Energy", true},
                        {"Protein", true}, {"Mineral", true}, {"Options", true}, {"HelpTopics", true}};
    auto with = [&](Map m) {
        m.insert(always.begin(), always.end());
        return m;
    };
    struct Row
    {
        const char *mode;
        bool open;
        Map expected;
    };
    // Close follows only whether a file is open. Save, Save As, Print Preview, Select and Expert
    // are enabled only in Result mode, and Balance only outside it. An unknown mode behaves like
    // Select.
    const Row rows[] = {
        {"Select", false, with({{"Close", false}, {"Save", false}, {"SaveAs", false}, {"PrintPreview", false},
                                {"Select", false}, {"Balance", true}, {"Expert", false}})},
        {"Result", false, with({{"Close", false}, {"Save", true}, {"SaveAs", true}, {"PrintPreview", true},
                                {"Select", true}, {"Balance", false}, {"Expert", true}})},
        {"Result", true, with({{"Close", true}, {"Save", true}, {"SaveAs", true}, {"PrintPreview", true},
                               {"Select", true}, {"Balance", false}, {"Expert", true}})},
        {"Select", true, with({{"Close", true}, {"Save", false}, {"SaveAs", false}, {"PrintPreview", false},
                               {"Select", false}, {"Balance", true}, {"Expert", false}})},
        // Another mode changes Close only.
        {"Other", false, with({{"Close", false}, {"Save", false}, {"SaveAs", false}, {"PrintPreview", false},
                               {"Select", false}, {"Balance", true}, {"Expert", false}})},
    };
    for (const Row &r : rows) {
        // The mode and the file state are set before RefreshToolbar, which reads both when
        // enabling the tools.
        window->openName = r.open ? "A.rvr" : "";
        window->SetMode(r.mode);
        window->RefreshToolbar();
        EXPECT_EQ(enabledTools(window->Toolbar()), r.expected) << r.mode << " " << r.open;
    }
}

TEST_F(MainWindow, KeyTable)
{
    struct Row
    {
        const char *mode;
        int key, shift;
        QString expectLogStart; // empty: nothing happens
    };
    // The shift value is a bit set (1 Shift, 2 Ctrl, 4 Alt), and each shortcut needs its exact
    // set: Ctrl+F works but Ctrl+Shift+F does nothing. F12 and F11 are dropped when their tool is
    // disabled in the current mode.
    const Row rows[] = {
        {"Select", 70, 2, "lib.CalledFeedType(Forage)"}, // Ctrl+F
        {"Select", 69, 2, "lib.CalledFeedType(Energy)"}, // Ctrl+E
        {"Result", 80, 2, "lib.CalledFeedType(Protein)"}, // Ctrl+P, any mode
        {"Select", 77, 2, "lib.CalledFeedType(Mineral)"}, // Ctrl+M
        {"Select", 70, 3, ""},                           // Ctrl+Shift+F
        {"Select", 69, 6, ""},                           // Ctrl+Alt+E
        {"Select", 70, 0, ""},                           // F alone
        {"Select", 123, 0, "ctlFeed.ValidFeedSelection"}, // F12
        {"Select", 123, 1, "ctlFeed.ValidFeedSelection"}, // Shift+F12
        {"Select", 123, 4, "ctlFeed.ValidFeedSelection"}, // Alt+F12
        {"Select", 123, 2, ""},                           // Ctrl+F12
        {"Result", 123, 0, ""},                           // Balance disabled
        {"Result", 122, 1, "ctlResults.SaveSettings"},    // Shift+F11
        {"Select", 122, 0, ""},                           // Select disabled
    };
    feedPanel()->valid = false; // F12 stops after the check
    for (const Row &r : rows) {
        window->SetMode(r.mode);
        window->RefreshToolbar();
        log().clear();
        // Only the first log entry is checked, since the feed commands go on to log the launcher's
        // further calls.
        window->Form_KeyUp(r.key, r.shift);
        if (r.expectLogStart.isEmpty())
            EXPECT_TRUE(log().isEmpty()) << r.key << "/" << r.shift << ": " << log().join(' ').toStdString();
        else
            EXPECT_TRUE(!log().isEmpty() && log().first() == r.expectLogStart)
                << r.key << "/" << r.shift << ": " << log().join(' ').toStdString();
    }
}

TEST_F(MainWindow, KeyReleaseInAPanelReachesTheWindowOnce)
{
    feedPanel()->valid = false;
    // A real key release sent to a panel must reach the window's key handler exactly once, giving
    // one log entry and not one per widget level.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F12, Qt::NoModifier);
    QApplication::sendEvent(feedPanel(), &release);
    EXPECT_EQ(log(), QStringList({"ctlFeed.ValidFeedSelection"}));

    // The same event object used again is a new key release.
    log().clear();
    // Resending the same event object must be handled again; handling must not leave that object
    // marked as already seen.
    QApplication::sendEvent(feedPanel(), &release);
    EXPECT_EQ(log(), QStringList({"ctlFeed.ValidFeedSelection"}));

    log().clear();
    QKeyEvent ctrlM(QEvent::KeyRelease, Qt::Key_M, Qt::ControlModifier);
    QApplication::sendEvent(animalPanel(), &ctrlM);
    ASSERT_FALSE(log().isEmpty());
    EXPECT_EQ(log().first(), "lib.CalledFeedType(Mineral)");
}

TEST_F(MainWindow, FeedCommandOpensTheLibraryThroughOneLauncher)
{
    click("Energy");
    // The launcher is given the feed type, the selected key, whether it was called explicitly, the
    // file state and name, and the caller, in that order, before it is displayed.
    EXPECT_EQ(log(), QStringList({"lib.CalledFeedType(Energy)", "lib.CalledSelectedFeedKey(7|Forage)",
                                  "lib.CalledExplicitly(0)", "lib.RationIsOpen(0)", "lib.RationName()", "lib.Caller",
                                  "lib.Display"}));
    EXPECT_EQ(clsGlobal().FeedType(), "Energy");
    EXPECT_EQ(doubles.library->caller, static_cast<IMainWindow *>(window.get()));
    window->openName = "A.rvr";
    log().clear();
    window->Form_KeyUp(77, 2);
    EXPECT_TRUE(log().contains("lib.RationIsOpen(1)"));
    EXPECT_TRUE(log().contains("lib.RationName(A.rvr)"));
    // Two feed commands made only one launcher: a later command reuses the one made first.
    EXPECT_EQ(doubles.librariesMade, 1);
}

TEST_F(MainWindow, FeedToolOpensTheFeedLibraryWindowOwnedByTheMainWindow)
{
    // With the creator cleared, the feed tool builds an actual feed library window, parented to
    // the main window.
    mdlPanelFactory::setFeedLibraryCreator({});
    click("Energy");
    frmFeedLibrary *library = frmFeedLibrary::Current();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    EXPECT_EQ(library->parentWidget(), window.get());
    EXPECT_EQ(library->LoadedFeedType(), "Energy");
    EXPECT_FALSE(library->SelectedFeedKey().isEmpty());
    // The same tool again finds the window on that feed: nothing asked, nothing reloaded.
    const QString shown = library->SelectedFeedKey();
    click("Energy");
    EXPECT_EQ(frmFeedLibrary::Current(), library);
    EXPECT_EQ(library->SelectedFeedKey(), shown);
    EXPECT_TRUE(dialogs.calls().empty());
    // Deleted here so the library window is gone before teardown closes its parent.
    delete library;
}

TEST_F(MainWindow, FeedLibraryIsAskedBeforeTheRationFeedsLeaveTheFeedTables)
{
    // The first feed command leaves a loaded library double, which every later file command asks
    // before it acts.
    click("Forage");  // the window now holds a loaded feed library
    window->openName = "Flock.rvr";
    struct Case
    {
        const char *tool;
        bool libraryAgrees;
        QStringList calls;
    };
    const Case cases[] = {
        // (the ration double keeps its file open after a close)
        {"Close", true, {"lib.ConfirmPendingChanges(1)", "RationClose", "lib.RationIsOpen(1)",
                         "lib.RationName(Flock.rvr)", "lib.RefreshFeedList"}},
        {"Close", false, {"lib.ConfirmPendingChanges(1)"}},
        {"Open", true, {"lib.ConfirmPendingChanges(1)", "RationOpen", "RationDisplay", "lib.RationIsOpen(1)",
                        "lib.RationName(Flock.rvr)", "lib.RefreshFeedList"}},
        {"Open", false, {"lib.ConfirmPendingChanges(1)"}},
        {"Save", true, {"lib.ConfirmPendingChanges(1)", "RationSave(0)", "RationDisplay", "lib.RationIsOpen(1)",
                        "lib.RationName(Flock.rvr)", "lib.RefreshFeedList"}},
        {"SaveAs", false, {"lib.ConfirmPendingChanges(1)"}},
    };
    // When the library refuses, the log holds only the question and the file command does not run.
    // When it agrees, the library then gets the file state and name and refreshes its feed list.
    for (const Case &c : cases) {
        doubles.library->confirm = c.libraryAgrees;
        log().clear();
        click(c.tool);
        EXPECT_EQ(log(), c.calls) << c.tool << " " << c.libraryAgrees;
    }

    // Leaving the program: asked after the leave question, about any feed.
    doubles.library->confirm = false;
    // The leave question is answered Yes; the library question comes after it, with 0 instead of
    // 1, and a refusal still keeps the window.
    dialogs.answerMsgBox(vb::vbYes);
    log().clear();
    window->close();
    EXPECT_FALSE(window->IsUnloaded());
    EXPECT_EQ(log(), QStringList{"lib.ConfirmPendingChanges(0)"});
    doubles.library->confirm = true;
    dialogs.answerMsgBox(vb::vbYes);
    window->close();
    EXPECT_TRUE(window->IsUnloaded());
}

TEST_F(MainWindow, FeedNotificationsReachTheFeedPanel)
{
    struct Row
    {
        const char *action;
        QStringList expected;
    };
    // Action names are case-sensitive and unknown ones are ignored. Activate is routed like
    // AddNew, Deactivate like Delete, and only additions and renames pass the extra arguments.
    const Row rows[] = {
        {"Edit", {"ctlFeed.HandleEdit(12|Forage)"}},
        {"AddNew", {"ctlFeed.HandleAdd(12|Forage,User,Hay)"}},
        {"Activate", {"ctlFeed.HandleAdd(12|Forage,User,Hay)"}},
        {"Delete", {"ctlFeed.HandleRemove(12|Forage)"}},
        {"Deactivate", {"ctlFeed.HandleRemove(12|Forage)"}},
        {"Rename", {"ctlFeed.HandleRename(12|Forage,Hay)"}},
        {"edit", {}},
        {"Copy", {}},
    };
    for (const Row &r : rows) {
        log().clear();
        window->HandleRefreshFeed(r.action, "12|Forage", "User", "Hay");
        EXPECT_EQ(log(), r.expected) << r.action;
    }
    // Through the name the feed library window uses.
    log().clear();
    // invokeMethod by name works only for methods known to the meta-object system, so this checks
    // that the handler is invokable by its name.
    QMetaObject::invokeMethod(window.get(), "HandleRefreshFeed", Q_ARG(QString, "Delete"), Q_ARG(QString, "3|Mineral"),
                              Q_ARG(QString, "Default"), Q_ARG(QString, QString()));
    EXPECT_EQ(log(), QStringList({"ctlFeed.HandleRemove(3|Mineral)"}));
}

TEST_F(MainWindow, OptionNotificationsRoutedInOrder)
{
    click("Forage"); // the window now holds a feed library launcher
    struct Row
    {
        const char *action;
        const char *mode;
        QStringList expected;
    };
    // Results are refreshed only in Result mode. NRC inclusion refreshes one feed slot in either
    // mode, and the multi-feed option refreshes the forage, energy and protein slots but not
    // Mineral. Matching is case-sensitive.
    const Row rows[] = {
        {"RefreshOptionsLanguage", "Select", {"ctlAnimal.HandleRefreshLanguage", "ctlFeed.HandleRefreshLanguage"}},
        {"RefreshOptionsAnimalWeightSys", "Select", {"ctlAnimal.HandleRefreshAnimalWeightUnitSys"}},
        {"RefreshOptionsFeedQtyUnitSys", "Select",
         {"ctlAnimal.HandleRefreshFeedQtyUnitSys", "ctlFeed.HandleRefreshFeedQtyUnitSys"}},
        {"RefreshOptionsNutrientQtyUnitSys", "Select", {"ctlAnimal.HandleRefreshNutrientQtyUnitSys"}},
        {"RefreshResults", "Select", {}},
        {"RefreshResults", "Result", {"ctlResults.SaveSettings", "ctlResults.DisplayRations"}},
        {"RefreshIncludeNRCForage", "Select", {"ctlFeed.HandleRefresh(|Forage)"}},
        {"RefreshIncludeNRCEnergy", "Select", {"ctlFeed.HandleRefresh(|Energy)"}},
        {"RefreshIncludeNRCProtein", "Select", {"ctlFeed.HandleRefresh(|Protein)"}},
        {"RefreshIncludeNRCMineral", "Result", {"ctlFeed.HandleRefresh(|Mineral)"}},
        {"RefreshIncludeMultiFeed", "Select",
         {"ctlFeed.HandleRefresh(|Forage)", "ctlFeed.HandleRefresh(|Energy)", "ctlFeed.HandleRefresh(|Protein)"}},
        {"RefreshFeedLib", "Select", {"lib.RefreshOptions"}},
        {"refreshfeedlib", "Select", {}},
        {"RefreshSomething", "Select", {}},
    };
    for (const Row &r : rows) {
        window->SetMode(r.mode);
        log().clear();
        window->HandleRefreshOptions(r.action);
        EXPECT_EQ(log(), r.expected) << r.action << " in " << r.mode;
        // No handler may leave the window disabled or a wait cursor set.
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // A library window that is not loaded is not refreshed.
    doubles.library->loaded = false;
    log().clear();
    window->HandleRefreshOptions("RefreshFeedLib");
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(MainWindow, OptionsBeforeAnyFeedCommandAndLanguageRelabelsTheToolbar)
{
    // Before any feed command no launcher exists, and the library refresh is a no-op rather than
    // an error.
    window->HandleRefreshOptions("RefreshFeedLib"); // no launcher yet: nothing
    EXPECT_TRUE(log().isEmpty());

    EXPECT_EQ(tool("Balance")->text(), "&Balance");
    clsGlobal().setLanguage("French");
    // Reached by name, as the options dialog calls it.
    QMetaObject::invokeMethod(window.get(), "HandleRefreshOptions", Q_ARG(QString, "RefreshOptionsLanguage"));
    EXPECT_EQ(tool("Balance")->text(), "For&muler");
    EXPECT_EQ(tool("Energy")->text(), QString::fromUtf8("Supplément énergétique"));
    // The caption follows at once.
    EXPECT_EQ(window->windowTitle(), " (Nouvelle ration) - Ruvanta");
}

TEST_F(MainWindow, LeaveQuestion)
{
    // No: the window stays.
    dialogs.answerMsgBox(vb::vbNo);
    window->close();
    EXPECT_FALSE(window->IsUnloaded());
    EXPECT_TRUE(window->isVisible());
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].prompt, "Leave Ruvanta?");
    EXPECT_EQ(dialogs.calls()[0].title, "Ruvanta");
    // `& 7` keeps the low three bits of the message box style, the part that selects the button
    // set.
    EXPECT_EQ(dialogs.calls()[0].buttons & 7, vb::vbYesNo);

    // Yes with an unchanged ration: no save question; the window unloads.
    dialogs.clear();
    dialogs.answerMsgBox(vb::vbYes);
    log().clear();
    window->close();
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(dialogs.calls().size(), 1u);
    // Leaving with an unchanged ration: the results settings are saved, then the ration feeds are
    // removed from the database, and the three panel accessors return null afterwards.
    EXPECT_EQ(log(), QStringList({"ctlResults.SaveSettings", "RemoveRationFeedFromDatabase"}));
    EXPECT_EQ(window->ctlAnimal(), nullptr);
    EXPECT_EQ(window->ctlFeed(), nullptr);
    EXPECT_EQ(window->ctlResults(), nullptr);
    QSettings s;
    // The window's size is written to the settings on unload under FormPositions/frmMain.
    EXPECT_TRUE(s.contains("FormPositions/frmMain/Width"));
}

TEST_F(MainWindow, LeaveWithAChangedRation)
{
    window->openName = "Flock.rvr";
    window->changed = true;
    struct Case
    {
        int saveAnswer;
        bool saveSucceeds;
        bool closes;
        QStringList calls;
    };
    const Case cases[] = {
        {vb::vbCancel, true, false, {}},
        {vb::vbYes, false, false, {"RationSave(0)"}}, // a failed save keeps the window
        {vb::vbYes, true, true, {"RationSave(0)"}},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        // Answers are queued in the order asked: Yes to leaving, then the answer to the save
        // question.
        dialogs.answerMsgBox(vb::vbYes).answerMsgBox(c.saveAnswer);
        window->saveSucceeds = c.saveSucceeds;
        log().clear();
        window->close();
        ASSERT_EQ(dialogs.calls().size(), 2u);
        EXPECT_EQ(dialogs.calls()[1].title, "Save changes?");
        EXPECT_EQ(dialogs.calls()[1].prompt, "Save changes?\nFlock.rvr");
        EXPECT_EQ(dialogs.calls()[1].buttons & 7, vb::vbYesNoCancel);
        EXPECT_EQ(window->IsUnloaded(), c.closes);
        // Only the first entries are compared, because the close may log more calls after the
        // save.
        EXPECT_EQ(log().mid(0, c.calls.size()), c.calls);
    }
}

TEST_F(MainWindow, AbortTagClosesWithoutQuestions)
{
    // The tag is set through the property system; the close must still skip every question.
    window->setProperty("Tag", "UnloadFromAbort");
    window->close();
    EXPECT_TRUE(window->IsUnloaded());
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MainWindow, FileCommandsAndTheSaveQuestion)
{
    struct Case
    {
        const char *tool;
        bool open, changed, saveSucceeds, openChooses;
        int answer; // 0: no question expected
        QStringList calls;
    };
    // answer 0 means no answer is queued and no question may be asked. An unchanged ration or no
    // open file skips the save question. Cancel stops the command, and a failed save stops a
    // Close.
    const Case cases[] = {
        // Close, unchanged: no question.
        {"Close", true, false, true, true, 0, {"RationClose"}},
        {"Close", true, true, false, true, vb::vbYes, {"RationSave(0)"}},
        {"Close", true, true, true, true, vb::vbYes, {"RationSave(0)", "RationClose"}},
        {"Close", true, true, true, true, vb::vbNo, {"RationClose"}},
        {"Close", true, true, true, true, vb::vbCancel, {}},
        // Open with no ration file open: no question, the open dialog at once.
        {"Open", false, true, true, true, 0, {"RationOpen", "RationDisplay"}},
        {"Open", false, false, true, false, 0, {"RationOpen"}},
        {"Open", true, true, true, false, vb::vbYes, {"RationSave(0)", "RationOpen", "RationDisplay"}},
        {"Open", true, true, false, true, vb::vbYes, {"RationSave(0)", "RationDisplay"}},
        {"Open", true, true, true, true, vb::vbCancel, {}},
        // Save asks for a name only without an open file.
        {"Save", false, false, true, true, 0, {"RationSave(1)", "RationDisplay"}},
        {"Save", true, false, true, true, 0, {"RationSave(0)", "RationDisplay"}},
        {"SaveAs", true, false, true, true, 0, {"RationSave(1)", "RationDisplay"}},
        {"SaveAs", true, false, false, true, 0, {"RationSave(1)"}},
        {"PrintPreview", false, false, true, true, 0, {"RationPreview"}},
    };
    for (const Case &c : cases) {
        window->openName = c.open ? "Flock.rvr" : "";
        window->changed = c.changed;
        window->saveSucceeds = c.saveSucceeds;
        // Always set, so that after a save the command continues with the ration the save step
        // returned.
        window->saveChooses = true; // the save step keeps the ration it chose
        window->openChooses = c.openChooses;
        dialogs.clear();
        if (c.answer)
            dialogs.answerMsgBox(c.answer);
        log().clear();
        click(c.tool);
        EXPECT_EQ(log(), c.calls) << c.tool << " answer " << c.answer;
        // Exactly one question when an answer was queued, none otherwise, so no extra dialog goes
        // unnoticed.
        EXPECT_EQ(int(dialogs.calls().size()), c.answer ? 1 : 0) << c.tool;
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(MainWindow, ExitAfterAFailedSaveKeepsTheWindow)
{
    window->openName = "Flock.rvr";
    window->changed = true;
    window->saveSucceeds = false;
    dialogs.answerMsgBox(vb::vbYes);
    // Exit asks the save question first; a failed save ends it there, and the leave question is
    // never asked.
    click("Exit");
    EXPECT_FALSE(window->IsUnloaded());
    EXPECT_EQ(log(), QStringList({"RationSave(0)"}));
    EXPECT_EQ(dialogs.messages().size(), 1); // no leave question
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(MainWindow, ExitAsksTheSaveQuestionOnceThenTheLeaveQuestion)
{
    window->openName = "Flock.rvr";
    window->changed = true;
    const QString save = QStringLiteral("Save changes?\nFlock.rvr");
    const QString leave = QStringLiteral("Leave Ruvanta?");
    struct Step
    {
        int saveAnswer, leaveAnswer;
        bool closes;
    };
    // Staying after all, then leaving: each Exit asks the save question once.
    const Step steps[] = {{vb::vbNo, vb::vbNo, false}, {vb::vbNo, vb::vbYes, true}};
    for (const Step &st : steps) {
        dialogs.clear();
        dialogs.answerMsgBox(st.saveAnswer).answerMsgBox(st.leaveAnswer);
        click("Exit");
        EXPECT_EQ(dialogs.messages(), QStringList({save, leave}));
        EXPECT_EQ(window->IsUnloaded(), st.closes);
    }
    // Answering No to the save question never runs a save.
    EXPECT_FALSE(log().contains("RationSave(0)"));
}

TEST_F(MainWindow, ExpertCommand)
{
    // Select mode without a ration file: nothing at all.
    click("Expert");
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_TRUE(log().isEmpty());

    // Without the expert advice built: said plainly, once a ration is picked.
    window->SetMode("Result");
    auto rations = std::make_shared<RationDictionary>();
    rations->Add("a", std::make_shared<clsRationSheep>());
    resultsPanel()->rations = rations;
    // Without the expert double built, picking a ration gives a plain message; its OK is queued
    // here.
    dialogs.answerMsgBox(vb::vbOK);
    click("Expert");
    EXPECT_EQ(dialogs.messages(), QStringList({"The expert advice is not available yet."}));

    doubles.withExpert = true;
    struct Case
    {
        const char *adviser;
        QStringList calls;
    };
    // Each adviser setting adds its own call after the ration is handed over; an unknown adviser
    // gets only the ration call.
    const Case cases[] = {{"Brivo", {"expert.Ration", "expert.Brivo"}},
                          {"Caldex", {"expert.Ration", "expert.Caldex"}},
                          {"Other", {"expert.Ration"}}};
    for (const Case &c : cases) {
        clsGlobal().setExpert(c.adviser);
        dialogs.clear();
        log().clear();
        click("Expert");
        EXPECT_EQ(log(), c.calls) << c.adviser;
        EXPECT_TRUE(dialogs.calls().empty()); // one ration: no number asked
    }

    // Several rations: the number is asked; Cancel ends quietly.
    rations->Add("b", std::make_shared<clsRationSheep>());
    clsGlobal().setExpert("Brivo");
    dialogs.clear();
    // With two rations the number is asked. An empty input counts as Cancel, and the command ends
    // without making an expert object.
    dialogs.answerInput("");
    log().clear();
    const int made = doubles.expertsMade;
    click("Expert");
    EXPECT_TRUE(log().isEmpty());
    // No evaluation object (nor its report database) for a cancelled pick.
    EXPECT_EQ(doubles.expertsMade, made);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].prompt, "What is the number of the ration that you want to analyse?");
    dialogs.clear();
    // "2" picks the second ration, after which the usual ration and adviser calls follow.
    dialogs.answerInput("2");
    click("Expert");
    EXPECT_EQ(log(), QStringList({"expert.Ration", "expert.Brivo"}));
}

TEST_F(MainWindow, PrepareHandlersFollowTheirTags)
{
    // A requirement record for the upper container goes into the animal panel.
    auto animal = std::make_shared<clsNRCSheep>();
    // A requirement record sent with the file-operation tag to the animal container is set into
    // the animal panel and loaded.
    window->RunTransition(window->transAnimal(), "OnFileOp", animal);
    EXPECT_EQ(log(), QStringList({"ctlAnimal.Animal", "ctlAnimal.LoadAnimal"}));
    EXPECT_EQ(animalPanel()->animal, animal);

    // Any other tag changes nothing.
    log().clear();
    // Payloads that do not fit are ignored: a string for the animal container, an integer, and a
    // lowercase tag string for the feed container.
    window->RunTransition(window->transAnimal(), "OnFileOp", QStringLiteral("Display"));
    window->RunTransition(window->transFeed(), "OnFileOp", 5);
    window->RunTransition(window->transFeed(), "OnFileOp", QStringLiteral("display"));
    EXPECT_TRUE(log().isEmpty());
    EXPECT_EQ(window->transFeed()->currentWidget(), feedPanel());

    // A ration with no ration file open: its feeds go into the slots, mode Select.
    auto ration = std::make_shared<clsRationSheep>();
    ration->FixFeeds()->Add("Mineral", feed(3, "Mineral", 0, 0, 0.02));
    ration->FltFeeds()->Add("Forage", feed(12, "Forage", 2.2, 11));
    ration->FltFeeds()->Add("Protein", feed(40, "Protein", 2.9, 44));
    window->SetMode("Result");
    // With no file open, the ration's variable feeds are sorted into slots by feed type, and a
    // type the ration lacks leaves its slot null. The mode returns to Select.
    window->RunTransition(window->transFeed(), "OnFileOp", ration);
    EXPECT_EQ(log(), QStringList({"ctlFeed.InitFeedCbos"}));
    // Pointer equality: the panel receives the ration's own fixed dictionary, not a copy.
    EXPECT_EQ(feedPanel()->fix, ration->FixFeeds()); // the ration's own dictionary
    ASSERT_TRUE(feedPanel()->forage);
    EXPECT_EQ(feedPanel()->forage->Keys(), std::vector<qint32>({12}));
    EXPECT_EQ(feedPanel()->energy, nullptr);
    ASSERT_TRUE(feedPanel()->protein);
    EXPECT_EQ(feedPanel()->protein->Keys(), std::vector<qint32>({40}));
    EXPECT_EQ(window->Mode(), "Select");
    EXPECT_EQ(window->transFeed()->currentWidget(), feedPanel());

    // With a ration file open: balanced again and the results shown, even
    // when the balancing gives nothing.
    window->openName = "Flock.rvr";
    log().clear();
    auto empty = std::make_shared<clsRationSheep>();
    // With a file open, even an empty ration is balanced again and the results are shown, through
    // a transition tagged Ration.
    window->RunTransition(window->transFeed(), "OnFileOp", empty);
    ASSERT_FALSE(log().isEmpty());
    EXPECT_EQ(log().first(), "ctlFeed.InitFeedCbos");
    EXPECT_EQ(feedPanel()->fix, nullptr);
    EXPECT_EQ(window->Mode(), "Result");
    EXPECT_EQ(window->transFeed()->currentWidget(), resultsPanel());
    EXPECT_FALSE(feedPanel()->isVisible());
    EXPECT_EQ(transitions.last(), "transFeed:Ration:7:0");
}

TEST(MainWindowWithItsPanels, StartsAndRefusesAnEmptySelection)
{
    ruvtest::TestEnv::clearSettings();
    ruvtest::TempFeedDb db;
    ASSERT_TRUE(db.isValid()) << db.error().toStdString();
    clsGlobal g;
    g.setDatabasePathAndName(db.path());
    g.setLanguage("English");
    g.setTransitionOnBalance("None");
    ScriptedDialogs dialogs;
    // Every message box is answered OK, so the refusal message about the empty selection needs no
    // queued answer.
    dialogs.defaultMsgBox(vb::vbOK);

    // A plain frmMain builds the program's own panels, so this test checks the real start-up
    // rather than the doubles.
    frmMain w; // the panels of the program, through the factory
    w.Display();
    ASSERT_NE(w.ctlAnimal(), nullptr);
    ASSERT_NE(w.ctlFeed(), nullptr);
    ASSERT_NE(w.ctlResults(), nullptr);
    EXPECT_EQ(w.transFeed()->currentWidget(), w.ctlFeed()->widget());
    EXPECT_FALSE(w.ctlResults()->widget()->isVisible());

    // Nothing chosen: the feed selection says why, and the window stays as it was.
    w.Form_KeyUp(123, 0);
    EXPECT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(w.Mode(), "Select");
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // This window is a local, so it is closed with the abort tag here rather than in a fixture
    // teardown.
    w.setTag("UnloadFromAbort");
    w.close();
    EXPECT_TRUE(w.IsUnloaded());
}

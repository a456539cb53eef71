// The keyboard in the program's real windows, from the main window with its
// real panels on a copy of the master database: Enter on a focused button,
// Enter where it has a meaning of its own, and where the focus is after the
// commands that disable the main window while they ask something.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "feed_library/frmFeedLibrary.h"
#include "feed_library/frmMemo.h"
#include "feed_library/nutrient_tabs/mdlCtlShared.h"
#include "feeds/blending/frmBlend.h"
#include "feeds/clsFeedSheep.h"
#include "foundation/clsGlobal.h"
#include "foundation/frmOptions.h"
#include "main_window/frmMain.h"
#include "panels/feed_selection/ctlFeedSelect.h"
#include "platform/FlexGrid.h"
#include "platform/ImageCombo.h"
#include "platform/NumericSpin.h"
#include "platform/ToolBarSet.h"
#include "results/clsGlobalResults.h"
#include "results/ctlNRCGridRation.h"
#include "results/frmBoundaries.h"
#include "support/EscapeInDialogs.h"
#include "support/FeedDbSuite.h"
#include "support/Modal.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// A control as a failure names it.
std::string nameOf(const QWidget *w)
{
    if (!w)
        return "nothing";
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
        .toStdString();
}

// Enter as the keyboard gives it, or the keypad's Enter.
struct EnterKey
{
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const EnterKey kEnterKeys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier},
                               {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}};

// Escape in every dialog, but the ration-number prompt answered 1: the
// command goes on to the save dialog.
class NumberThenEscape : public ruvtest::EscapeInDialogs
{
public:
    QString InputBox(const QString &, const QString &, const QString &, QWidget *) override
    {
        ++inputs;
        return QStringLiteral("1");
    }
};

class MainWindowKeys : public ruvtest::FeedDbSuite
{
protected:
    void SetUp() override
    {
        if (!s_db->isValid())
            GTEST_SKIP() << s_db->error().toStdString();
        ASSERT_TRUE(folder.isValid());
        ruvtest::TestEnv::clearSettings();
        clsGlobal g;
        g.setDatabasePathAndName(s_db->path());
        g.setLanguage("French");
        g.setUnitFeedQty("Metric");
        g.setTransitionOnBalance("None");
        g.setTransitionOnFileOp("None");
        g.setIncludeMultiFeed("1");
        g.setDeactivateBoundaries(1);
        g.setFilePath(folder.path());
        g.setAnimalID("Ewe");
        g.setStageID("Maint");
        clsGlobalResults().setRationFilter("All");
        if (s_hay == 0)
            s_hay = addUserForage("Foin de la ferme");
        window = std::make_unique<frmMain>();
        window->Display();
        window->resize(1280, 800);
        activate(window.get());
    }

    void TearDown() override
    {
        delete frmFeedLibrary::Current();
        if (frmBoundaries *b = frmBoundaries::Current())
            b->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (window && !window->IsUnloaded()) {
            window->setTag("UnloadFromAbort");
            window->close();
        }
        window.reset();
    }

    // An active forage of the user's own, with its names.
    static qint32 addUserForage(const QString &name)
    {
        s_db->exec("INSERT INTO tbFeedNRC (FeedType, IsActive, Filter, DMPerc, DateCreated, Cost, CP, EM, TDN)"
                   " VALUES ('Forage', 1, 'User', 88, '2020-01-01T00:00:00.000', 10000, 12.5, 2.2, 55)");
        const qint32 id = s_db->scalar("SELECT MAX(FeedID) FROM tbFeedNRC").toInt();
        for (const char *language : {"English", "French"})
            s_db->exec("INSERT INTO tbFeedDescNRC (FeedID, LanguageID, \"Desc\") VALUES (?, ?, ?)",
                       {id, QString::fromLatin1(language), name});
        return id;
    }

    // The offscreen platform activates windows through queued events, so the
    // activation of the window that opened this one may land after this one's;
    // and a modal dialog passes for active while its opener is. So ask until
    // this window is the application's active one.
    static void activate(QWidget *w)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitFor([w] {
            if (QApplication::activeWindow() != w)
                w->activateWindow();
            return QApplication::activeWindow() == w;
        })) << w->metaObject()->className();
    }
    // The control gets the focus in its active window, as a user gives it.
    static void focusOn(QWidget *control)
    {
        activate(control->window());
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus()) << nameOf(control);
    }
    // A key to the control with the focus, as the keyboard sends it.
    static void press(const EnterKey &key)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key.key, key.modifiers);
    }

    ctlFeedSelect *feedPanel() const { return dynamic_cast<ctlFeedSelect *>(window->ctlFeed()); }
    ctlNRCGridRation *results() const { return dynamic_cast<ctlNRCGridRation *>(window->ctlResults()); }
    QAction *tool(const char *id) const { return window->Toolbar()->Tool(id); }
    void command(const char *id) { window->ToolClick(tool(id)); }
    static QString key(qint32 id, const char *type) { return QString::number(id) + "|" + type; }

    void choose(int slot, const QString &itemKey)
    {
        ASSERT_TRUE(feedPanel()->cboFeed(slot)->SelectKey(itemKey)) << itemKey.toStdString();
        feedPanel()->cboFeed_Click(qint16(slot));
    }
    // Every forage floating with barley: the results show many rations.
    void balanceSeveral()
    {
        choose(1, "None");
        choose(2, "All");
        choose(4, key(s_db->feedIdByName("Barley grain, dry, ground"), "Energy"));
        command("Balance");
        ASSERT_EQ(window->Mode(), "Result");
        ASSERT_GT(results()->FilteredRations()->Count(), 1);
    }
    // The feed library on the user's hay, opened by its slot's button.
    frmFeedLibrary *libraryOnHay()
    {
        if (!frmFeedLibrary::Current()) {
            choose(1, key(s_hay, "Forage"));
            feedPanel()->cmdShowFeed(1)->click();
        }
        frmFeedLibrary *library = frmFeedLibrary::Current();
        EXPECT_NE(library, nullptr);
        return library;
    }
    static void closeLibrary()
    {
        delete frmFeedLibrary::Current();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static inline qint32 s_hay = 0;
    QTemporaryDir folder;
    ruvtest::ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> window;
};

} // namespace

TEST_F(MainWindowKeys, EnterPressesTheFocusedButtonOfEachWindow)
{
    struct Case
    {
        const char *what;
        // Gives the button the focus, presses the key and checks that the
        // button did what a click does.
        std::function<void(const EnterKey &)> run;
    };
    const std::vector<Case> cases = {
        {"a feed slot's \"...\" button opens the feed library on the slot's feed",
         [&](const EnterKey &k) {
             choose(1, key(s_hay, "Forage"));
             focusOn(feedPanel()->cmdShowFeed(1));
             press(k);
             ASSERT_NE(frmFeedLibrary::Current(), nullptr);
             EXPECT_TRUE(frmFeedLibrary::Current()->isVisible());
             EXPECT_EQ(frmFeedLibrary::Current()->CurrentFeed()->FeedID(), s_hay);
             closeLibrary();
         }},
        {"the results' \"Bornes...\" opens the boundaries dialog",
         [&](const EnterKey &k) {
             if (window->Mode() != "Result")
                 balanceSeveral();
             focusOn(results()->cmdBoundaries());
             press(k);
             ASSERT_NE(frmBoundaries::Current(), nullptr);
             EXPECT_TRUE(frmBoundaries::Current()->isVisible());
             frmBoundaries::Current()->close();
             command("Select");
         }},
        {"the feed library's memo button opens the memo",
         [&](const EnterKey &k) {
             frmFeedLibrary *library = libraryOnHay();
             focusOn(library->cmdMemo());
             EXPECT_TRUE(ruvtest::WhileModal<frmMemo>([&] { press(k); }, [](frmMemo *) {}));
         }},
        {"the memo's OK stores the memo and closes it",
         [&](const EnterKey &k) {
             frmFeedLibrary *library = libraryOnHay();
             const QString text = QStringLiteral("Coupe de juin (%1)").arg(k.name);
             EXPECT_TRUE(ruvtest::WhileModal<frmMemo>([&] { library->cmdMemo()->click(); },
                                             [&](frmMemo *memo) {
                                                 memo->txtMemo()->setPlainText(text);
                                                 focusOn(memo->cmdOK());
                                                 press(k);
                                                 EXPECT_FALSE(memo->isVisible());
                                             }));
             EXPECT_EQ(library->CurrentFeed()->Memo().value_or(""), text);
         }},
        {"the preferences' OK stores the changes and closes the dialog",
         [&](const EnterKey &k) {
             const QString before = clsGlobal().IncludeMultiFeed();
             EXPECT_TRUE(ruvtest::WhileModal<frmOptions>([&] { command("Options"); },
                                                [&](frmOptions *options) {
                                                    options->findChild<QCheckBox *>("chkInclude_4")->toggle();
                                                    focusOn(options->findChild<QPushButton *>("cmdAction_1"));
                                                    press(k);
                                                    EXPECT_FALSE(options->isVisible());
                                                }));
             EXPECT_NE(clsGlobal().IncludeMultiFeed(), before);
         }},
        {"the blend's Cancel, beside its default button, cancels",
         [&](const EnterKey &k) {
             closeLibrary();  // nothing pending, nothing asked before blending
             frmFeedLibrary *library = libraryOnHay();
             dialogs.clear();
             EXPECT_TRUE(ruvtest::WhileModal<frmBlend>([&] { library->Toolbar()->Tool("Blend")->trigger(); },
                                              [&](frmBlend *blend) {
                                                  blend->cboFeed(1)->SelectPosition(2);
                                                  blend->cboFeed_Click(1);
                                                  ASSERT_TRUE(blend->cmdBlend()->isEnabled());
                                                  focusOn(blend->cmdCancel());
                                                  press(k);
                                                  EXPECT_FALSE(blend->isVisible());
                                              }));
             EXPECT_TRUE(dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::InputBox).empty());
         }},
    };
    for (const Case &c : cases)
        for (const EnterKey &k : kEnterKeys) {
            SCOPED_TRACE(std::string(c.what) + ", " + k.name);
            c.run(k);
        }
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();
}

TEST_F(MainWindowKeys, EnterKeepsItsOwnMeaningOffTheButtons)
{
    const EnterKey &enter = kEnterKeys[0];
    frmFeedLibrary *library = libraryOnHay();
    ASSERT_NE(library, nullptr);

    // A multi-line text: a new line; the memo stays open.
    EXPECT_TRUE(ruvtest::WhileModal<frmMemo>([&] { library->cmdMemo()->click(); },
                                    [&](frmMemo *memo) {
                                        memo->txtMemo()->setPlainText("Coupe");
                                        focusOn(memo->txtMemo());
                                        memo->txtMemo()->moveCursor(QTextCursor::End);
                                        press(enter);
                                        EXPECT_TRUE(memo->isVisible());
                                        EXPECT_EQ(memo->txtMemo()->toPlainText(), "Coupe\n");
                                    }));

    // A nutrient cell: the typed value goes into the cell.
    auto *grid = library->tabValues()->currentWidget()->findChild<FlexGrid *>();
    ASSERT_NE(grid, nullptr);
    focusOn(grid);
    grid->setRow(1);
    grid->setCol(mdlCtlShared::ColDM);
    grid->EditCell();
    auto *cell = qobject_cast<QLineEdit *>(grid->indexWidget(grid->model()->index(1, mdlCtlShared::ColDM)));
    ASSERT_NE(cell, nullptr);
    cell->setFocus();
    ASSERT_TRUE(cell->hasFocus());
    cell->selectAll();
    QTest::keyClicks(cell, "61");
    press(enter);
    QApplication::processEvents();  // the cell takes the text once the editor closes
    EXPECT_EQ(grid->TextMatrix(1, mdlCtlShared::ColDM), "61.00");
    closeLibrary();

    // A list: the highlighted feed is chosen.
    ImageCombo *slot = feedPanel()->cboFeed(2);
    focusOn(slot);
    QTest::keyClick(slot, Qt::Key_F4);
    ASSERT_TRUE(slot->view()->isVisible());
    QTest::keyClick(slot->view(), Qt::Key_Down);
    QTest::keyClick(slot->view(), enter.key, enter.modifiers);
    EXPECT_FALSE(slot->view()->isVisible());
    EXPECT_NE(slot->SelectedKey(), "None");

    // The blend's default button, Enter pressed in a field: it blends (and
    // asks for the new feed's name).
    library = libraryOnHay();
    dialogs.clear();
    dialogs.answerInput("");
    EXPECT_TRUE(ruvtest::WhileModal<frmBlend>([&] { library->Toolbar()->Tool("Blend")->trigger(); },
                                     [&](frmBlend *blend) {
                                         blend->cboFeed(1)->SelectPosition(2);
                                         blend->cboFeed_Click(1);
                                         focusOn(blend->spnInput(0));
                                         press(enter);
                                     }));
    EXPECT_EQ(dialogs.callsOf(ruvtest::ScriptedDialogs::Kind::InputBox).size(), 1u);
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();
}

// The commands that disable the main window while they ask something give
// the focus back to the control that had it, or, when that one is hidden
// now, to the first control of the tab chain; so does the feed library when
// it closes.
TEST_F(MainWindowKeys, TheFocusComesBackAfterTheCommands)
{
    QWidget *tabs = results()->tabRation()->tabBar();
    QWidget *animal = window->findChild<QComboBox *>("cboAnimal");
    ASSERT_NE(animal, nullptr);
    struct Case
    {
        const char *what;
        std::function<void()> prepare;  // the state before the command
        QWidget *focus;                 // the control with the focus then
        std::function<void()> run;      // the command and its answers
        QWidget *expected;
    };
    const std::vector<Case> cases = {
        {"Save As, Escape at the ration-number prompt", [&] { balanceSeveral(); }, tabs,
         [&] {
             ruvtest::EscapeInDialogs escape;
             command("SaveAs");
             EXPECT_EQ(escape.inputs, 1);
             EXPECT_EQ(escape.closed, 1);
         },
         tabs},
        {"Save As, Escape in the save dialog", [] {}, tabs,
         [&] {
             NumberThenEscape escape;
             command("SaveAs");
             EXPECT_EQ(escape.closed, 1);
             EXPECT_FALSE(window->RationIsOpen());
         },
         tabs},
        {"Close, the results gone", [&] {
             dialogs.answerInput("1").answerSave(QDir(folder.path()).filePath("essai.rvr"));
             command("SaveAs");
             ASSERT_TRUE(window->RationIsOpen());
         },
         tabs,
         [&] {
             command("Close");
             EXPECT_FALSE(window->RationIsOpen());
             EXPECT_EQ(window->Mode(), "Select");
         },
         animal},
        {"Exit, \"Quitter Ruvanta?\" answered Non", [] {}, feedPanel()->cboFeed(3),
         [&] {
             ruvtest::EscapeInDialogs escape;
             command("Exit");
             EXPECT_EQ(escape.answers, std::vector<int>{vb::vbNo});
             EXPECT_FALSE(window->IsUnloaded());
         },
         feedPanel()->cboFeed(3)},
        {"the feed library closed with Escape, its question answered Non",
         [&] {
             choose(1, key(s_hay, "Forage"));
         },
         feedPanel()->cmdShowFeed(1),
         [&] {
             feedPanel()->cmdShowFeed(1)->click();
             frmFeedLibrary *library = frmFeedLibrary::Current();
             ASSERT_NE(library, nullptr);
             library->spnDMPerc()->setValue(70);
             focusOn(library->spnDMPerc());
             dialogs.answerMsgBox(vb::vbNo);
             QTest::keyPress(library->windowHandle(), Qt::Key_Escape);
             QTest::keyRelease(library->windowHandle(), Qt::Key_Escape);
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             EXPECT_EQ(frmFeedLibrary::Current(), nullptr);
             // The library hands the main window the focus and activates it.
             EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
         },
         feedPanel()->cmdShowFeed(1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        focusOn(c.focus);
        c.run();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->focusWidget(), c.expected)
            << nameOf(window->focusWidget()) << " has the focus, not " << nameOf(c.expected);
        EXPECT_TRUE(window->isEnabled());
    }
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty()) << dialogs.failureBoxes().join("\n").toStdString();
}

/*
 * Exercises the feed library window as a whole: the F1 help page, its opening size and the width
 * kept in QSettings, how resizing moves its controls, its texts in each language and unit system,
 * how Escape closes it or only a dialog it opened, and the tools, bands and menus its toolbar
 * builder makes. Each test opens the window through the fixture's open(), drives it with keys,
 * clicks or direct handler calls, then checks widgets, stored settings, the database and the
 * dialogs the fixture recorded. Language and unit settings in clsGlobal reach an open window only
 * after RefreshOptions. A closed window goes away only once the posted DeferredDelete events are
 * run, so that step comes before every check that Current() is null.
 */
#include "FeedLibraryFixture.h"

#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QFileInfo>

#include "feed_library/clsToolbarFeedLib.h"
#include "foundation/mdlHelp.h"
#include "platform/HelpBrowser.h"
#include "platform/Twips.h"
#include "support/EscapeInDialogs.h"
#include "support/TestEnv.h"

using namespace feedlib;

namespace {

class FeedLibraryFrame : public FeedLibraryTest
{
};

// Turns horizontal twips into pixels, so that offsets written in twips can be compared with widget
// geometry, which is in pixels.
int tw(int twips) { return Twips::ToPixelsX(twips); }

} // namespace

// F1, as a user presses it, opens the feed library's help page.
TEST_F(FeedLibraryFrame, F1OpensItsHelpPage)
{
    // The application path is set to the test folder before help is asked for; only the page's
    // file name is compared below, so the folder does not enter the check.
    clsGlobal().setAppPath(ruvtest::TestEnv::appDir());
    open("Forage");
    w().activateWindow();
    // QTest sends the key to the window handle, so the test waits until the library is the active
    // window; otherwise F1 could reach another window and no help would open.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    QTest::keyClick(w().windowHandle(), Qt::Key_F1);
    ASSERT_NE(mdlHelp::HelpWindow(), nullptr);
    EXPECT_TRUE(mdlHelp::HelpWindow()->isVisible());
    // The page 2.html carries the same number as the help context that the window reports in the
    // next test.
    EXPECT_EQ(QFileInfo(mdlHelp::HelpWindow()->source().toLocalFile()).fileName(), "2.html");
    mdlHelp::HelpWindow()->close();
}

TEST_F(FeedLibraryFrame, OpensAtTheDefaultSizeOrItsStoredPlaceAndStoresItOnClose)
{
    open("Forage");
    // The default size, or more where the fonts need it.
    EXPECT_GE(w().width(), Twips::ToPixelsX(frmFeedLibrary::DefaultWidth) - 1);
    // One pixel of slack covers rounding when the default size in twips is turned into pixels.
    EXPECT_GE(w().height(), Twips::ToPixelsY(frmFeedLibrary::DefaultHeight) - 1);
    EXPECT_EQ(mdlHelp::ContextOf(&w()), 2);
    EXPECT_EQ(w().StatusText()->text(), "  " + db.path() + "  ");
    EXPECT_EQ(w().parentWidget(), caller.get());
    EXPECT_TRUE(w().isWindow());
    // The size is set to 12000 by 9000 twips, so the stored width can be checked in twips against
    // a known number.
    w().resize(tw(12000), Twips::ToPixelsY(9000));
    w().close();
    // close() only schedules the deletion; running the posted DeferredDelete events destroys the
    // window, after which Current() is null and the launcher no longer reports it as loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFeedLibrary::Current(), nullptr);
    EXPECT_FALSE(launcher.IsLoaded());
    QSettings s;
    // The width is stored in twips. The 12000 twips go to pixels and back on close, and the
    // 20-twip tolerance absorbs that round trip.
    EXPECT_NEAR(s.value("FormPositions/frmFeedLibrary/Width").toInt(), 12000, 20);
    // Opened again: a new window at the stored size.
    open("Forage");
    EXPECT_NEAR(w().width(), tw(12000), 1);
}

TEST_F(FeedLibraryFrame, ResizingMovesTheListButtonsAndFrameOnly)
{
    open("Forage");
    // Pending layout events are processed first, so the geometries recorded next are the settled
    // ones.
    QApplication::processEvents();
    const QRect list = w().cboDesc()->geometry();
    const QRect my = w().cmdDuplicate()->geometry();
    const QRect memo = w().cmdMemo()->geometry();
    const QRect frame = w().fraTab()->geometry();
    const QRect dm = w().spnDMPerc()->geometry();
    // The window grows by 1000 twips across and 500 down. The list and the frame should widen by
    // exactly that amount, and the two buttons should shift right by it. The frame also takes the
    // 500 twips of height.
    w().resize(w().width() + tw(1000), w().height() + Twips::ToPixelsY(500));
    QApplication::processEvents();
    EXPECT_NEAR(w().cboDesc()->width() - list.width(), tw(1000), 2);
    EXPECT_NEAR(w().cmdDuplicate()->x() - my.x(), tw(1000), 2);
    EXPECT_NEAR(w().cmdMemo()->x() - memo.x(), tw(1000), 2);
    EXPECT_NEAR(w().fraTab()->width() - frame.width(), tw(1000), 2);
    EXPECT_NEAR(w().fraTab()->height() - frame.height(), Twips::ToPixelsY(500), 2);
    // The dry-matter spin box keeps its exact rectangle, which shows that only the controls
    // checked above follow the window's size.
    EXPECT_EQ(w().spnDMPerc()->geometry(), dm);
    // The tab strip fills the frame; each nutrient tab fills its page.
    EXPECT_NEAR(w().tabValues()->width(), w().fraTab()->width() - tw(80), 1);
    // Too small for the rules: the steps that would go below nothing are passed over.
    w().resize(50, 50);
    QApplication::processEvents();
    EXPECT_EQ(w().spnDMPerc()->geometry(), dm);
    // An empty call record means that laying out the tiny window raised no error box.
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(FeedLibraryFrame, TextsAndUnitCaptions)
{
    // Texts come back as stored, with leading and trailing spaces kept; an id with no text, such
    // as 7, gives an empty string.
    EXPECT_EQ(frmFeedLibrary::ResGet(313), " Adding a new ");
    EXPECT_EQ(frmFeedLibrary::ResGet(102), "Minimum: ");
    EXPECT_EQ(frmFeedLibrary::ResGet(401), "Invalid feed cost");
    EXPECT_EQ(frmFeedLibrary::ResGet(7), "");
    // The language switch changes what ResGet returns at once, even with no window open.
    clsGlobal().setLanguage("French");
    EXPECT_EQ(frmFeedLibrary::ResGet(313), " Ajout d'un nouveau ");
    EXPECT_EQ(frmFeedLibrary::ResGet(0), QString::fromUtf8("Bibliothèque d'aliment"));
    // The window is opened after the switch, so its tab captions, labels, button and title are
    // French from the start.
    open("Forage");
    const QStringList french = {QString::fromUtf8(" Énergie et fibre "), QString::fromUtf8(" Protéine "),
                                QString::fromUtf8(" Minéraux "), QString::fromUtf8(" Oligo-éléments "),
                                " Vitamines "};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w().tabValues()->tabText(i), french.at(i));
    EXPECT_EQ(w().lblDMPerc()->text(), QString::fromUtf8("Matière sèche"));
    EXPECT_EQ(w().chkActivateFeed()->text(), "Inclure dans les listes de sélection");
    EXPECT_EQ(w().cmdDuplicate()->text(), "Mes Aliments");
    EXPECT_EQ(w().windowTitle(), "Fourrage");

    clsGlobal().setLanguage("English");
    clsGlobal().setUnitFeedQty("US");
    // RefreshOptions on the launcher carries both English and the US feed unit into the open
    // window: the vitamin tab, the per-pound cost unit with the currency symbol, and the title.
    launcher.RefreshOptions();
    EXPECT_EQ(w().tabValues()->tabText(4), " Vitamins ");
    EXPECT_EQ(w().lblUnitCost()->text(), clsGlobal().CurrencySymbol() + "/lb");
    EXPECT_EQ(w().lblRefusal()->toolTip(), "Refusal percentage of feed");
    EXPECT_EQ(w().windowTitle(), "Forage");

    // Another language: every text of the table is empty.
    clsGlobal().setLanguage("German");
    // Neither the window's table nor the toolbar builder's table has anything for German. The
    // refresh writes those empty texts onto labels and tools instead of keeping the English ones.
    EXPECT_EQ(frmFeedLibrary::ResGet(110), "");
    EXPECT_EQ(clsToolbarFeedLib::ResGet(2), "");
    launcher.RefreshOptions();
    EXPECT_EQ(w().lblCost()->text(), "");
    EXPECT_EQ(tool("New")->text(), "");
}

TEST_F(FeedLibraryFrame, EscapeClosesAfterTheQuestionAndTheFocusGoesBackToAUsableCaller)
{
    const qint32 id = addFeed("Forage", "User", "Hay A");
    open("Forage", key(id, "Forage"), true);
    // Setting the dry matter to 50 leaves an unsaved change, so Escape asks the save question;
    // Cancel is scripted as its answer.
    setDM(50);
    dialogs.answerMsgBox(vb::vbCancel);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent hands the press and the release straight to the spin box, without going through
    // the window system.
    QApplication::sendEvent(w().spnDMPerc(), &press);
    QApplication::sendEvent(w().spnDMPerc(), &release);
    ASSERT_NE(frmFeedLibrary::Current(), nullptr);
    EXPECT_TRUE(w().isVisible());
    EXPECT_EQ(dialogs.calls().size(), 1u);

    // Closing while the caller is disabled: no focus is given to it.
    caller->setEnabled(false);
    // No discards the change, so this Escape closes the window.
    dialogs.answerMsgBox(vb::vbNo);
    QApplication::sendEvent(w().cboDesc(), &press);
    QApplication::sendEvent(w().cboDesc(), &release);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFeedLibrary::Current(), nullptr);
    EXPECT_EQ(dialogs.calls().size(), 2u);
    // The caller is disabled, so it is not given the focus when the window closes.
    EXPECT_FALSE(caller->hasFocus());
    caller->setEnabled(true);
    // A closed window is neither reloaded nor brought back by the caller's refreshes.
    launcher.RefreshFeedList();
    launcher.RefreshOptions();
    EXPECT_EQ(frmFeedLibrary::Current(), nullptr);
    EXPECT_EQ(launcher.SelectedFeedKey(), "");
}

// Escape pressed and released in the library, as the window system
// delivers the keys to the control with the focus, closes it.
TEST_F(FeedLibraryFrame, EscapePressedAndReleasedInTheLibraryClosesIt)
{
    const qint32 id = addFeed("Forage", "User", "Hay A");
    open("Forage", key(id, "Forage"), true);
    w().spnDMPerc()->setFocus();
    QTest::keyPress(w().windowHandle(), Qt::Key_Escape);
    ASSERT_NE(frmFeedLibrary::Current(), nullptr);  // the press alone does nothing
    // The release closes the window; nothing had changed, so no question came up.
    QTest::keyRelease(w().windowHandle(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmFeedLibrary::Current(), nullptr);
    EXPECT_TRUE(dialogs.calls().empty());
}

// Escape in a dialog that the library opened closes that dialog only: its
// release, which reaches the library once the dialog has gone, leaves the
// library open.
TEST_F(FeedLibraryFrame, EscapeInADialogClosesOnlyTheDialog)
{
    const qint32 published = addFeed("Forage", "Default", "Alfalfa hay");
    const qint32 ours = addFeed("Forage", "User", "Hay A");
    // The user feed gets a memo, so the memo dialog has text that must survive Escape.
    db.exec("UPDATE tbFeedNRC SET Memo = 'First cut' WHERE FeedID = ?", {ours});
    // The feed count taken now shows later that cancelling the My Feed box made no copy.
    const int feeds = db.scalar("SELECT COUNT(*) FROM tbFeedNRC").toInt();
    // Each case names a dialog, the feed to show, how to open the dialog and how many input boxes
    // it should bring up.
    struct Case
    {
        const char *name;
        qint32 feed;
        std::function<void()> open;
        int inputs;
    };
    const Case cases[] = {
        {"memo", ours, [&] { w().cmdMemo()->click(); }, 0},
        {"My Feed name box", published, [&] { w().cmdDuplicate()->click(); }, 1},
        {"Rename name box", ours, [&] { click("Rename"); }, 1},
        {"blend dialog", ours, [&] { click("Blend"); }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeWindow();
        open("Forage", key(c.feed, "Forage"), true);
        // Made anew for each case, so its counts start at zero and cover only the dialog this case
        // opens.
        ruvtest::EscapeInDialogs real;
        c.open();
        EXPECT_EQ(real.closed, 1);
        EXPECT_EQ(real.inputs, c.inputs);
        // The Escape release that belongs to the dialog's press now reaches the library; it must
        // neither close it nor ask a question.
        QTest::keyRelease(w().windowHandle(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmFeedLibrary::Current(), nullptr);
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(real.questions, 0);
        EXPECT_EQ(shownKey(), key(c.feed, "Forage"));
    }
    // Nothing was stored: no copy, the old name and memo.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM tbFeedNRC").toInt(), feeds);
    // The user feed's English name is still the one it was added with, so the rename box stored
    // nothing.
    EXPECT_EQ(db.scalar("SELECT \"Desc\" FROM tbFeedDescNRC WHERE FeedID = ? AND LanguageID = 'English'", {ours}).toString(),
              "Hay A");
    EXPECT_EQ(stored(ours, "Memo").toString(), "First cut");
    EXPECT_TRUE(dialogs.calls().empty());
}

// Escape in the question about pending changes that Escape in the library
// asked is Cancel: the question is asked once, and the window and the
// feed's edits stay as they were, wherever the focus is (a control that
// takes the release or one that passes it on to the window).
TEST_F(FeedLibraryFrame, EscapeInTheSaveQuestionIsCancel)
{
    const qint32 id = addFeed("Forage", "User", "Hay A");
    open("Forage", key(id, "Forage"), true);
    // A changed dry matter makes the window ask before it closes.
    setDM(50);
    // The spin box takes the release itself, while the check box passes it on to the window; both
    // paths are tried.
    for (QWidget *focus : {static_cast<QWidget *>(w().spnDMPerc()), static_cast<QWidget *>(w().chkActivateFeed())}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        ruvtest::EscapeInDialogs real;
        focus->setFocus();
        ASSERT_EQ(w().focusWidget(), focus);
        QTest::keyPress(w().windowHandle(), Qt::Key_Escape);
        QTest::keyRelease(w().windowHandle(), Qt::Key_Escape);  // asks; Escape there
        EXPECT_EQ(real.questions, 1);
        // Escape in the question gave Cancel and closed that question box.
        EXPECT_EQ(real.answers, std::vector<int>{vb::vbCancel});
        EXPECT_EQ(real.closed, 1);
        // The release of the question's Escape, in the library.
        QTest::keyRelease(w().windowHandle(), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmFeedLibrary::Current(), nullptr);
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(real.questions, 1);
        EXPECT_EQ(shownKey(), key(id, "Forage"));
        // The edit stays at 50 on screen while the stored value is still the 90 the feed was added
        // with, so nothing was saved.
        EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
        EXPECT_DOUBLE_EQ(stored(id, "DMPerc").toDouble(), 90);
    }
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(FeedLibraryFrame, ToolsBandsAndMenusAsBuilt)
{
    open("Forage");
    ToolBarSet &bar = *w().Toolbar();
    // The MenuBar band holds only the File and Help menus.
    EXPECT_EQ(bar.BarContents("MenuBar"), (QStringList{"File", "Help"}));
    EXPECT_EQ(bar.MenuContents("File"), (QStringList{"New", "Blend", "Delete", "Save", "SaveAs", "Rename", "separator",
                                                     "PrintPreview", "separator", "Exit"}));
    EXPECT_EQ(bar.MenuContents("Help"), QStringList{"HelpTopics"});
    // The File band differs from the File menu: it has no Save As, Rename or Exit, and the help
    // tool sits on it.
    EXPECT_EQ(bar.BarContents("File"), (QStringList{"New", "Blend", "Delete", "Save", "separator", "PrintPreview",
                                                    "separator", "HelpTopics"}));
    EXPECT_EQ(bar.BarContents("Feed"), (QStringList{"Forage", "Energy", "Protein", "Mineral"}));
    EXPECT_EQ(bar.BarContents("FeedFilter"), (QStringList{"FeedFilter", "Sequence"}));
    EXPECT_EQ(bar.BarContents("Navigate"), (QStringList{"MoveFirst", "MovePrevious", "MoveNext", "MoveLast"}));
    // One row per tool gives its id, category, group, whether it can be checked, its caption and
    // its tooltip; an empty tip is not compared.
    struct Case
    {
        const char *tool;
        const char *category;
        const char *group;
        bool checkable;
        const char *caption;
        const char *tip;
    };
    const Case cases[] = {
        {"New", "File", "", false, "New", "New"},
        {"SaveAs", "File", "", false, "Save As...", "Save As..."},
        {"Exit", "File", "", false, "Exit", ""},
        {"HelpTopics", "Help", "", false, "Ruvanta Help Topics   F1", "Ruvanta Help Topics   F1"},
        {"Energy", "Feed", "FeedType", true, "Energy supplement", "Energy supplements"},
        {"Default", "FeedFilter", "FeedFilters", true, "NRC Feed Library", ""},
        {"Ration", "FeedFilter", "FeedFilters", true, "Open ration", ""},
        {"MoveLast", "Navigate", "Navigate", false, "", ""},
        {"File", "", "", false, "Feed", ""},
    };
    for (const Case &c : cases) {
        QAction *a = bar.Tool(c.tool);
        EXPECT_EQ(ToolBarSet::Category(a), c.category) << c.tool;
        EXPECT_EQ(ToolBarSet::Group(a), c.group) << c.tool;
        EXPECT_EQ(a->isCheckable(), c.checkable) << c.tool;
        EXPECT_EQ(a->text(), c.caption) << c.tool;
        if (c.tip[0])
            EXPECT_EQ(a->toolTip(), c.tip) << c.tool;
    }
    // Both groups of checkable tools, the feed types and the views, are exclusive.
    EXPECT_EQ(bar.groupPolicy("FeedType"), ToolBarSet::GroupPolicy::Exclusive);
    EXPECT_EQ(bar.groupPolicy("FeedFilters"), ToolBarSet::GroupPolicy::Exclusive);
    // The Popup menu stands on no band.
    for (const char *band : {"MenuBar", "File", "Feed", "FeedFilter", "Navigate"})
        EXPECT_FALSE(bar.BarContents(band).contains("Popup"));

    // French texts.
    clsGlobal().setLanguage("French");
    launcher.RefreshOptions();
    EXPECT_EQ(tool("File")->text(), "Aliment");
    EXPECT_EQ(tool("PrintPreview")->text(), QString::fromUtf8("Aperçu avant impression"));
    EXPECT_EQ(tool("Mineral")->toolTip(), QString::fromUtf8("Suppléments minéraux"));
    EXPECT_EQ(tool("HelpTopics")->text(), "Rubriques d'Aide Ruvanta   F1");
}

TEST_F(FeedLibraryFrame, ABuiltToolbarHasNothingCheckedAndNoFilterOrPositionCaption)
{
    QMainWindow window;
    // A toolbar set in a bare main window, built by the builder alone, shows the state right after
    // Create, with no library window to change it.
    ToolBarSet *set = new ToolBarSet(&window);
    clsToolbarFeedLib builder;
    builder.setToolbar(set);
    builder.Create();
    for (const char *t : {"Forage", "Energy", "Protein", "Mineral", "User", "Default", "All", "Ration"})
        EXPECT_FALSE(set->isChecked(t)) << t;
    EXPECT_EQ(set->Tool("FeedFilter")->text(), "");
    EXPECT_EQ(set->Tool("Sequence")->text(), "");
    for (const QString &id : set->ToolIDs())
        EXPECT_TRUE(set->isEnabled(id)) << id.toStdString();
}

TEST_F(FeedLibraryFrame, ClicksThatNameWhatIsOnShowDoNothing)
{
    const qint32 id = addFeed("Forage", "User", "Hay A");
    open("Forage", key(id, "Forage"), true);
    // An unsaved change means that any click which tried to leave the feed would ask first.
    setDM(50);
    // The checked type, the current view in the menu, the drop-down's button
    // part and the position label: no question, no reload.
    for (const char *t : {"Forage", "All", "FeedFilter", "Sequence"})
        click(t);
    // No question was asked and the edited 50 is still shown, so none of the four clicks reloaded
    // the feed.
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_DOUBLE_EQ(w().spnDMPerc()->value(), 50);
    EXPECT_TRUE(checked("Forage"));
    EXPECT_TRUE(checked("All"));
    // Any later question, such as one asked on closing the changed window, gets No.
    dialogs.defaultMsgBox(vb::vbNo);
}

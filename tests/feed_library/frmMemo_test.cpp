/*
 * Tests the feed's memo dialog. showMemo runs each test's checks from a zero-delay timer while the
 * dialog is open, then the test checks what reached the feed. The tests cover trimming on open, OK
 * against the three ways out without saving, the 1500-character limit, the tab order, the texts,
 * the size and the saved width. The last test checks that an OK'd memo counts as a change in the
 * feed library window, using the fixture's window and message helpers.
 */
#include "FeedLibraryFixture.h"

#include <QClipboard>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "feed_library/frmMemo.h"
#include "foundation/mdlHelp.h"
#include "platform/Twips.h"

using namespace feedlib;

namespace {

// Adds two things to FeedLibraryTest: a way to drive the modal memo dialog from inside its own
// event loop, and direct key presses.
class Memo : public FeedLibraryTest
{
protected:
    // Shows the memo dialog of a feed; 'act' runs while it is open.
    void showMemo(const std::shared_ptr<clsFeedSheep> &feed, const std::function<void(frmMemo &)> &act)
    {
        // The dialog lives on this stack frame, and the timer's lambda captures it by reference.
        // That is sound only because Display returns after the dialog has closed, which the checks
        // on the feed after showMemo rely on.
        frmMemo dialog;
        dialog.setFeed(feed);
        // The zero-delay timer is queued before Display starts the dialog's event loop. It
        // therefore fires once, with the dialog shown, and runs 'act' there.
        QTimer::singleShot(0, &dialog, [&] {
            act(dialog);
            // If 'act' left the dialog open, a reject ends Display so the test cannot hang; a
            // reject leaves the feed's memo untouched.
            if (dialog.isVisible())
                dialog.reject();
        });
        dialog.Display();
    }
    // Sends the key to the given widget directly, whatever has the focus and whether or not the
    // window is active.
    static void press(QWidget *w, int key, const QString &text = {})
    {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    }
};

} // namespace

TEST_F(Memo, OpensTrimmedAndOkStoresTheTrimmedTextInTheFeed)
{
    auto feed = std::make_shared<clsFeedSheep>();
    // The text has spaces and line breaks at both ends, so the test can tell which of them the
    // dialog trims.
    feed->setMemo(QString("  \nFirst cut, June.  \n  "));
    showMemo(feed, [](frmMemo &d) {
        // Only spaces go: the line breaks at the ends stay.
        EXPECT_EQ(d.txtMemo()->toPlainText(), "\nFirst cut, June.  \n");
        // Index 0 is OK and index 1 is Cancel, as the Cancel case below shows.
        d.cmdAction_Click(0);
    });
    // value_or("absent") tells a memo that was never set apart from an empty one.
    EXPECT_EQ(feed->Memo().value_or("absent"), "\nFirst cut, June.  \n");

    // A feed without memo opens empty; OK gives an empty memo.
    auto none = std::make_shared<clsFeedSheep>();
    showMemo(none, [](frmMemo &d) {
        EXPECT_EQ(d.txtMemo()->toPlainText(), "");
        d.cmdAction_Click(0);
    });
    // OK on a feed with no memo stores an empty memo, not an absent one.
    EXPECT_EQ(none->Memo().value_or("absent"), "");

    // Cancel, Escape and the close box leave the memo as it was.
    auto kept = std::make_shared<clsFeedSheep>();
    kept->setMemo(QString("Old"));
    // way 0 presses the Cancel button, way 1 presses Escape in the memo box and way 2 uses the
    // close box. Each way first replaces the text with "New", so any save would show.
    for (int way = 0; way < 3; ++way)
        showMemo(kept, [way](frmMemo &d) {
            d.txtMemo()->setPlainText("New");
            if (way == 0)
                d.cmdAction_Click(1);
            else if (way == 1)
                press(d.txtMemo(), Qt::Key_Escape);
            else
                d.close();
            // The streamed way number names the failing case.
            EXPECT_FALSE(d.isVisible()) << way;
        });
    EXPECT_EQ(kept->Memo().value_or("absent"), "Old");
}

TEST_F(Memo, EnterAddsALineAndTheBoxRefusesThe1501stCharacter)
{
    auto feed = std::make_shared<clsFeedSheep>();
    // 1499 characters leave room for exactly one more: the Return below becomes the 1500th
    // character, a line break.
    feed->setMemo(QString(1499, QChar('x')));
    showMemo(feed, [](frmMemo &d) {
        d.txtMemo()->setFocus();
        d.txtMemo()->moveCursor(QTextCursor::End);
        press(d.txtMemo(), Qt::Key_Return, "\r");
        EXPECT_TRUE(d.isVisible());  // Enter is no button's
        EXPECT_EQ(d.txtMemo()->toPlainText().size(), 1500);
        // This would be the 1501st character: the box refuses it and the length stays at 1500.
        press(d.txtMemo(), Qt::Key_Y, "y");
        EXPECT_EQ(d.txtMemo()->toPlainText().size(), 1500);
        // A paste keeps what fits.
        d.txtMemo()->setPlainText(QString(1490, QChar('x')));
        d.txtMemo()->moveCursor(QTextCursor::End);
        // After 1490 characters, a 20-character paste is cut to the 10 that still fit.
        QApplication::clipboard()->setText(QString(20, QChar('z')));
        d.txtMemo()->paste();
        EXPECT_EQ(d.txtMemo()->toPlainText(), QString(1490, QChar('x')) + QString(10, QChar('z')));
        d.cmdAction_Click(0);
    });
    // After OK, the stored memo keeps all 1500 characters.
    EXPECT_EQ(feed->Memo()->size(), 1500);
}

// Tab and Shift+Tab move between the memo and the buttons, as in every other
// text field, and type nothing; Enter still starts a new line. Keys go to the
// control with the focus, as a keyboard's do.
TEST_F(Memo, TabMovesBetweenTheControlsAndEnterStartsALine)
{
    auto feed = std::make_shared<clsFeedSheep>();
    feed->setMemo(QString("First cut"));
    showMemo(feed, [](frmMemo &d) {
        // QApplication::focusWidget is only set while one of the application's windows is active,
        // so the steps need the dialog active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        QWidget *memo = d.txtMemo();
        memo->setFocus();
        d.txtMemo()->moveCursor(QTextCursor::End);
        // One key press and what should follow it: the widget that then has the focus and the
        // memo's whole text.
        struct Step
        {
            const char *name;
            int key;
            Qt::KeyboardModifiers modifiers;
            QWidget *to;
            const char *text;
        };
        const Step steps[] = {
            {"Tab leaves the memo for OK", Qt::Key_Tab, Qt::NoModifier, d.cmdOK(), "First cut"},
            {"Tab goes on to Cancel", Qt::Key_Tab, Qt::NoModifier, d.cmdCancel(), "First cut"},
            {"Tab comes round to the memo", Qt::Key_Tab, Qt::NoModifier, memo, "First cut"},
            {"Enter starts a new line", Qt::Key_Return, Qt::NoModifier, memo, "First cut\n"},
            {"Shift+Tab goes back to Cancel", Qt::Key_Backtab, Qt::ShiftModifier, d.cmdCancel(), "First cut\n"},
            {"Shift+Tab goes back to OK", Qt::Key_Backtab, Qt::ShiftModifier, d.cmdOK(), "First cut\n"},
            {"Shift+Tab goes back to the memo", Qt::Key_Backtab, Qt::ShiftModifier, memo, "First cut\n"},
            {"Tab again leaves the memo", Qt::Key_Tab, Qt::NoModifier, d.cmdOK(), "First cut\n"},
        };
        for (const Step &s : steps) {
            // Each key goes to whatever has the focus now, so a step that left the focus in the
            // wrong place makes the following steps fail too.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(s.key), s.modifiers);
            EXPECT_EQ(QApplication::focusWidget(), s.to) << s.name;
            EXPECT_EQ(d.txtMemo()->toPlainText(), s.text) << s.name;
        }
        // Space on the focused OK stores the memo.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        // Space presses the focused OK button, which closes the dialog and stores "First cut\n".
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(feed->Memo().value_or("absent"), "First cut\n");
}

TEST_F(Memo, SizeTextsAndPlace)
{
    auto feed = std::make_shared<clsFeedSheep>();
    // The dialog takes its texts from the global language setting, which is set here before it
    // opens.
    clsGlobal().setLanguage("French");
    showMemo(feed, [](frmMemo &d) {
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Mémo"));
        EXPECT_EQ(d.cmdOK()->text(), "OK");
        EXPECT_EQ(d.cmdCancel()->text(), "Annuler");
        // The dialog is registered under help context 2.
        EXPECT_EQ(mdlHelp::ContextOf(&d), 2);
        EXPECT_TRUE(d.isModal());
        // The default size, the memo box and the two buttons under it.
        EXPECT_NEAR(d.width(), Twips::ToPixelsX(6330), 1);
        // Sizes are laid out in twips and compared in pixels, with one pixel of slack for rounding
        // the conversion.
        EXPECT_NEAR(d.height(), Twips::ToPixelsY(3135), 1);
        EXPECT_NEAR(d.txtMemo()->width(), Twips::ToPixelsX(6210), 1);
        EXPECT_NEAR(d.txtMemo()->height(), Twips::ToPixelsY(2235), 1);
        EXPECT_NEAR(d.cmdCancel()->x(), Twips::ToPixelsX(4675), 2);
        EXPECT_NEAR(d.cmdOK()->x(), Twips::ToPixelsX(3020), 2);
        EXPECT_NEAR(d.cmdOK()->y(), Twips::ToPixelsY(2275), 2);
        EXPECT_EQ(d.cmdCancel()->y(), d.cmdOK()->y());
        // The dialog is resized to 8000 by 4000 twips and then cancelled: the size is still saved.
        d.resize(Twips::ToPixelsX(8000), Twips::ToPixelsY(4000));
        d.cmdAction_Click(1);
    });
    QSettings s;
    // The saved width is in twips. The 20-twip slack covers the round trip through whole pixels.
    EXPECT_NEAR(s.value("FormPositions/frmMemo/Width").toInt(), 8000, 20);
    clsGlobal().setLanguage("English");
    showMemo(feed, [](frmMemo &d) {
        EXPECT_EQ(d.windowTitle(), "Memo");
        EXPECT_EQ(d.cmdCancel()->text(), "Cancel");
        // On the second showing, in English, the dialog opens at the width saved by the first.
        EXPECT_NEAR(d.width(), Twips::ToPixelsX(8000), 2);
    });
    // TrimSpaces removes only spaces: the tabs in " \t a \t " stay.
    EXPECT_EQ(frmMemo::TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(frmMemo::TrimSpaces(" \t a \t "), "\t a \t");
}

TEST_F(Memo, AnOkdMemoIsAChangeOfTheFeed)
{
    // Under the "User" filter the feeds added here are the user's own, whose memo can be opened.
    clsGlobal().setFeedFilter("User");
    const qint32 id = addFeed("Forage", "User", "Hay A");
    // The spaced memo is written straight into the database, so the dialog's trim on open is the
    // only thing that changes it.
    db.exec("UPDATE tbFeedNRC SET Memo = '  cut early  ' WHERE FeedID = ?", {id});
    addFeed("Forage", "User", "Hay B");
    open("Forage", key(id, "Forage"), true);
    ASSERT_TRUE(w().cmdMemo()->isEnabled());
    // OK without a change of words: the trimmed memo differs from the stored one.
    whenShown([] { return frmFeedLibrary::Current()->findChild<frmMemo *>(); }, [](frmMemo *d) { d->cmdAction_Click(0); });
    // The OK press is registered before cmdMemo_Click, which does not return until the dialog
    // closes.
    w().cmdMemo_Click();
    EXPECT_EQ(w().CurrentFeed()->Memo().value_or(""), "cut early");
    // Moving to the next feed asks whether to save; Yes stores the trimmed memo.
    dialogs.answerMsgBox(vb::vbYes);
    click("MoveNext");
    // A save prompt appears even though no word was changed: the trimmed text alone differs from
    // what was stored.
    EXPECT_EQ(dialogs.messages(), QStringList{"Save changes to feed Hay A"});
    EXPECT_EQ(stored(id, "Memo").toString(), "cut early");
    // A published feed's memo cannot be opened; a new feed's neither.
    clsGlobal().setFeedFilter("Default");
    // "Barley hay" is a published feed, shown under the "Default" filter.
    open("Forage", key(db.feedIdByName("Barley hay"), "Forage"), true);
    EXPECT_EQ(w().CurrentFeed()->Filter(), "Default");
    EXPECT_FALSE(w().cmdMemo()->isEnabled());
    click("New");
    EXPECT_FALSE(w().cmdMemo()->isEnabled());
}

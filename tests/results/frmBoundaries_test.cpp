#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "foundation/clsGlobal.h"
#include "foundation/mdlRegistry.h"
#include "platform/NumericSpin.h"
#include "results/clsBoundaries.h"
#include "results/frmBoundaries.h"
#include "support/EscapeInDialogs.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

namespace {

// Stands in for the results panel: counts the call backs and what was stored
// when each arrived.
class BoundariesCaller : public QObject
{
    Q_OBJECT
public:
    // Counts call backs, so a test can tell whether Apply or OK reached the caller; a refused or
    // unchanged confirmation leaves it as it was.
    int calls = 0;
    // Holds the stored energy minimum at the moment of the call back; Apply after typing 80 must
    // show "80" here, proving the value was written before the caller was told.
    QString energyMinSeen;

    // Q_INVOKABLE lets Qt's meta-object system invoke this by name on a plain QObject.
    Q_INVOKABLE void HandleApplyBoundaries()
    {
        ++calls;
        energyMinSeen = clsGlobal().EnergyMin();
    }
};

// True when the named value exists at all, whatever it holds; this tells "never written" apart
// from "written with a default".
bool stored(const char *name)
{
    return mdlRegistry::RegValueExists(clsGlobal::AppName(), "Boundaries", name);
}

// The ten values the dialog stores: the deactivate flag plus apply, minimum and maximum for each
// of the three nutrient rows.
const char *kNames[] = {"DeactivateBoundaries", "EnergyApply", "EnergyMin", "EnergyMax", "ProteinApply",
                        "ProteinMin",           "ProteinMax",  "CaPApply",  "CaPMin",    "CaPMax"};

class Boundaries : public ::testing::Test
{
protected:
    // Clearing the settings makes each test a first use, and English fixes the texts the
    // assertions compare against.
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        clsGlobal().setLanguage("English");
    }
    void TearDown() override
    {
        // Several tests leave the dialog open; it is closed here before the settings are cleared,
        // so the next test does not find a window.
        if (frmBoundaries *f = frmBoundaries::Current())
            f->close();
        QApplication::processEvents();
        ruvtest::TestEnv::clearSettings();
    }

    // The clsBoundaries object ends with this function, but the window it opened stays and is
    // returned; if a window is already open, Show keeps it, as OneWindowAtATimeKeepsWhatItShows
    // shows.
    frmBoundaries *open()
    {
        clsBoundaries b;
        b.setCallerForm(&caller);
        b.Show();
        return frmBoundaries::Current();
    }

    // Closing posts the window's deletion; delivering the DeferredDelete events at once lets a
    // loop's next open() build a new window from the stored values.
    static void closeAndFlush(frmBoundaries *f)
    {
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A fixture member, so it outlives every dialog a test opens with open().
    BoundariesCaller caller;
    ruvtest::ScriptedDialogs dialogs;
};

} // namespace

// An empty registry shows the defaults: energy and protein 90 to 150 and applied, Ca:P 1.5 to 6
// and not applied, deactivate off. Opening stores all ten values at once.
TEST_F(Boundaries, FirstUseShowsAndStoresTheDefaults)
{
    for (const char *n : kNames)
        ASSERT_FALSE(stored(n)) << n;
    frmBoundaries *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Ration boundaries");
    EXPECT_EQ(f->spnMin(0)->value(), 90);
    EXPECT_EQ(f->spnMax(0)->value(), 150);
    EXPECT_TRUE(f->chkApply(0)->isChecked());
    EXPECT_EQ(f->spnMin(1)->value(), 90);
    EXPECT_EQ(f->spnMax(1)->value(), 150);
    EXPECT_TRUE(f->chkApply(1)->isChecked());
    EXPECT_DOUBLE_EQ(f->spnMin(2)->value(), 1.5);
    EXPECT_DOUBLE_EQ(f->spnMax(2)->value(), 6);
    EXPECT_FALSE(f->chkApply(2)->isChecked());
    EXPECT_FALSE(f->chkDeactivateBoundaries()->isChecked());
    // Storing the defaults on opening counts as no change, so Apply starts disabled.
    EXPECT_FALSE(f->cmdAction(frmBoundaries::ApplyButton)->isEnabled());
    for (const char *n : kNames)
        EXPECT_TRUE(stored(n)) << n;
    // The window, for a look.
    const QString shot = qEnvironmentVariable("RUVANTA_SCREENSHOT_BOUNDARIES");
    // A picture is saved only when the screenshot environment variable names a file.
    if (!shot.isEmpty())
        f->grab().save(shot);
}

// A minimum above its maximum is refused only when the row's Apply box is checked; checking
// deactivate does not lift the check, and equal values pass.
TEST_F(Boundaries, MaximumBelowMinimumIsRefusedOnlyOnAnAppliedRow)
{
    struct Case
    {
        const char *name;
        int row;
        double min, max;
        bool apply, deactivate, valid;
    };
    // Tracing two cases: "energy reversed, not applied" has 150 above 90 with Apply off, so it
    // stores and calls back; "protein reversed under deactivate" is still refused. The two valid
    // cases give the two call backs checked at the end.
    const Case cases[] = {
        {"energy reversed, applied", 0, 150, 90, true, false, false},
        {"energy reversed, not applied", 0, 150, 90, false, false, true},
        {"energy equal", 0, 120, 120, true, false, true},
        {"protein reversed under deactivate", 1, 140, 100, true, true, false},
        {"ca:p reversed, applied", 2, 3, 2, true, false, false},
    };
    for (const Case &c : cases) {
        frmBoundaries *f = open();
        f->spnMin(c.row)->setValue(c.min);
        f->spnMax(c.row)->setValue(c.max);
        f->chkApply(c.row)->setChecked(c.apply);
        f->chkDeactivateBoundaries()->setChecked(c.deactivate);
        // Snapshot of the stored energy minimum, to show that a refused Apply wrote nothing.
        const QString before = clsGlobal().EnergyMin();
        // Emptied per case, so the message count below is this case's alone.
        dialogs.clear();
        // A refused click shows one box; its OK answer is queued before the click that shows it.
        if (!c.valid)
            dialogs.answerMsgBox(vb::vbOK);
        f->cmdAction_Click(frmBoundaries::ApplyButton);
        if (c.valid) {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << c.name;
            EXPECT_FALSE(f->cmdAction(frmBoundaries::ApplyButton)->isEnabled()) << c.name;
        } else {
            ASSERT_EQ(dialogs.messages().size(), 1) << c.name;
            EXPECT_EQ(dialogs.messages().front(), "Minimum boundary values can't exceed maximum boundary values.");
            EXPECT_EQ(dialogs.calls().front().title, "Ruvanta");
            EXPECT_EQ(dialogs.calls().front().buttons, vb::vbExclamation);
            EXPECT_EQ(clsGlobal().EnergyMin(), before) << c.name;
            // OK refuses the same way and the dialog stays open.
            dialogs.answerMsgBox(vb::vbOK);
            f->cmdAction_Click(frmBoundaries::OkButton);
            // A refused OK leaves the window open and still current.
            EXPECT_EQ(frmBoundaries::Current(), f) << c.name;
        }
        // Deleting the window here makes the next case open a fresh one rather than reuse this
        // one.
        closeAndFlush(f);
    }
    // Only the valid cases called back.
    EXPECT_EQ(caller.calls, 2);
}

// OK with nothing changed closes and deletes the window without writing or calling back.
TEST_F(Boundaries, OkAfterNothingChangedStoresNothing)
{
    frmBoundaries *f = open();
    // A stored value is removed after opening, so any write by OK would make it exist again.
    mdlRegistry::DeleteRegValue(clsGlobal::AppName(), "Boundaries", "EnergyMin");
    f->cmdAction_Click(frmBoundaries::OkButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBoundaries::Current(), nullptr);
    EXPECT_FALSE(stored("EnergyMin"));
    EXPECT_EQ(caller.calls, 0);
}

// Apply stores, calls back, disables itself and keeps the window open; OK after that, with nothing
// new, does not call back a second time.
TEST_F(Boundaries, ApplyStoresAndCallsBackThenOkDoesNotAgain)
{
    frmBoundaries *f = open();
    f->spnMin(0)->setValue(80);  // a change enables Apply
    EXPECT_TRUE(f->cmdAction(frmBoundaries::ApplyButton)->isEnabled());
    f->cmdAction_Click(frmBoundaries::ApplyButton);
    EXPECT_EQ(caller.calls, 1);
    EXPECT_EQ(caller.energyMinSeen, "80");  // stored before the call back
    EXPECT_FALSE(f->cmdAction(frmBoundaries::ApplyButton)->isEnabled());
    EXPECT_EQ(frmBoundaries::Current(), f);

    // Apply is disabled here, so OK finds nothing to store and the count stays at 1.
    f->cmdAction_Click(frmBoundaries::OkButton);
    EXPECT_EQ(caller.calls, 1);

    // OK after a change stores and calls back, then closes.
    f = open();
    // Ca:P starts unapplied, so the click turns it on; that change enables Apply, and OK stores
    // "1" and calls back.
    f->chkApply(2)->click();
    EXPECT_TRUE(f->cmdAction(frmBoundaries::ApplyButton)->isEnabled());
    f->cmdAction_Click(frmBoundaries::OkButton);
    EXPECT_EQ(caller.calls, 2);
    EXPECT_EQ(clsGlobal().CaPApply(), "1");
}

// Restore defaults writes the defaults at once, lifts deactivate and re-enables the fields; Cancel
// afterwards keeps them stored and makes no call back.
TEST_F(Boundaries, RestoreDefaultsStoresThemAtOnce)
{
    clsGlobal().setProteinMax(200.0);
    clsGlobal().setDeactivateBoundaries(1);
    frmBoundaries *f = open();
    EXPECT_EQ(f->spnMax(1)->value(), 200);
    // Disabled because the stored deactivate flag is set when the window loads.
    EXPECT_FALSE(f->spnMax(1)->isEnabled());
    f->cmdAction_Click(frmBoundaries::RestoreDefaultsButton);
    EXPECT_EQ(f->spnMax(1)->value(), 150);
    EXPECT_EQ(clsGlobal().ProteinMax(), "150");
    EXPECT_EQ(clsGlobal().DeactivateBoundaries(), 0);
    EXPECT_TRUE(f->spnMax(1)->isEnabled());
    // Apply stays enabled after the restore, so the caller can still be called back with the
    // restored values.
    EXPECT_TRUE(f->cmdAction(frmBoundaries::ApplyButton)->isEnabled());
    // Cancel now: the defaults stay stored, nothing is filtered again.
    f->cmdAction_Click(frmBoundaries::CancelButton);
    EXPECT_EQ(clsGlobal().ProteinMax(), "150");
    EXPECT_EQ(caller.calls, 0);
}

// Deactivate disables both column labels and, on all three rows, the nutrient label, both fields
// and the apply box; the five action buttons and the checkbox itself stay enabled.
TEST_F(Boundaries, DeactivateDisablesEverythingButItselfAndTheButtons)
{
    frmBoundaries *f = open();
    f->chkDeactivateBoundaries()->click();
    EXPECT_TRUE(f->cmdAction(frmBoundaries::ApplyButton)->isEnabled());
    EXPECT_FALSE(f->lblMin()->isEnabled());
    EXPECT_FALSE(f->lblMax()->isEnabled());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(f->lblNutrient(i)->isEnabled());
        EXPECT_FALSE(f->spnMin(i)->isEnabled());
        EXPECT_FALSE(f->spnMax(i)->isEnabled());
        EXPECT_FALSE(f->chkApply(i)->isEnabled());
    }
    // The action buttons are indexed 0 to 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(f->cmdAction(i)->isEnabled());
    EXPECT_TRUE(f->chkDeactivateBoundaries()->isEnabled());
    f->chkDeactivateBoundaries()->click();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(f->spnMin(i)->isEnabled());
        EXPECT_TRUE(f->chkApply(i)->isEnabled());
    }
    // After two clicks the flag is off again, and Apply stores it as 0.
    f->cmdAction_Click(frmBoundaries::ApplyButton);
    EXPECT_EQ(clsGlobal().DeactivateBoundaries(), 0);
}

// Escape closes the window without storing, so the typed 70 is lost and the stored minimum keeps
// its default "90".
TEST_F(Boundaries, EscapeClosesWithoutStoring)
{
    frmBoundaries *f = open();
    f->spnMin(0)->setValue(70);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    // Sent to the field, where a user's key would arrive, not to the dialog itself.
    QApplication::sendEvent(f->spnMin(0), &press);
    QApplication::sendEvent(f->spnMin(0), &release);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBoundaries::Current(), nullptr);
    EXPECT_EQ(clsGlobal().EnergyMin(), "90");
    EXPECT_EQ(caller.calls, 0);
}

// Escape in the message box that the dialog shows closes the box only: its
// release, which reaches the dialog once the box has gone, leaves the
// dialog open; Escape pressed and released in the dialog closes it.
TEST_F(Boundaries, EscapeInItsMessageBoxClosesOnlyTheBox)
{
    frmBoundaries *f = open();
    // A QPointer becomes null if the dialog is deleted, so the check below needs no dangling
    // pointer.
    QPointer<frmBoundaries> alive(f);
    // A reversed, applied energy row makes Apply show the refusal box.
    f->spnMin(0)->setValue(150);
    f->spnMax(0)->setValue(90);
    f->chkApply(0)->setChecked(true);
    {
        // Scoped to the Apply click: inside it the box shown is closed by Escape, and the counts
        // confirm one box shown and one closed.
        ruvtest::EscapeInDialogs real;
        f->cmdAction(frmBoundaries::ApplyButton)->click();
        EXPECT_EQ(real.questions, 1);
        EXPECT_EQ(real.closed, 1);
    }
    // The stray release of the box's Escape, now reaching the dialog, must not close it.
    QTest::keyRelease(f->windowHandle(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(frmBoundaries::Current(), f);
    EXPECT_TRUE(f->isVisible());

    // A full press and release in the dialog does close it.
    QTest::keyPress(f->windowHandle(), Qt::Key_Escape);
    QTest::keyRelease(f->windowHandle(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBoundaries::Current(), nullptr);
    EXPECT_EQ(clsGlobal().EnergyMin(), "90");
    EXPECT_EQ(caller.calls, 0);
}

// After the message about a maximum below its minimum, the dialog is the
// active window again, with the keys in the offending row's minimum field,
// however the user answered the box (Qt's own box, keys and clicks going
// through the application as a user's do).
TEST_F(Boundaries, AfterItsMessageTheDialogHasTheKeysAgainInTheMinimumField)
{
    // Each nutrient row is tried with either OK or Apply and one of three ways of answering the
    // box; all cases are refused, so no call back happens.
    enum class Answer { Enter, Escape, Click };
    struct Case
    {
        const char *name;
        int row;
        Qt::Key mnemonic;   // Alt+O for OK, Alt+P for Apply
        Answer answer;
    };
    const Case cases[] = {
        {"energy, OK, Enter in the box", 0, Qt::Key_O, Answer::Enter},
        {"protein, Apply, Escape in the box", 1, Qt::Key_P, Answer::Escape},
        {"Ca:P, OK, a click on the box's OK", 2, Qt::Key_O, Answer::Click},
    };
    // A real active window behind the dialog, so focus could wrongly return there after the box.
    QWidget mainWindow;   // stands in for the main window, behind the dialog
    mainWindow.resize(400, 300);
    mainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));
    // Setting a null instance makes the dialog use Qt's own boxes; the returned service is put
    // back after the loop.
    DialogService *scripted = DialogService::setInstance(nullptr);   // Qt's own boxes
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        frmBoundaries *f = open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        // Rows 0 and 1 get 150 above 90; Ca:P gets 3 above 2. Each is a reversed, applied row.
        f->spnMin(c.row)->setValue(c.row < 2 ? 150 : 3);
        f->spnMax(c.row)->setValue(c.row < 2 ? 90 : 2);
        f->chkApply(c.row)->setChecked(true);
        // Focus starts in the maximum field, so a move to the minimum field is visible.
        f->spnMax(c.row)->setFocus();   // where the user typed last
        QApplication::processEvents();

        int boxes = 0;
        // Polls every 5 ms and answers only once the box is visible and active, since a key sent
        // earlier would land elsewhere.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->isActiveWindow())
                return;
            ++boxes;
            if (c.answer == Answer::Click)
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), c.answer == Answer::Enter ? Qt::Key_Return : Qt::Key_Escape);
        });
        answer.start(5);
        // The mnemonic presses the button as a click does, a moment later.
        QTest::keyClick(QApplication::focusWidget(), c.mnemonic, Qt::AltModifier);
        // Waits until exactly one box was answered and no modal widget remains.
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes == 1 && !QApplication::activeModalWidget(); }));
        // Stopped before the next case, so it cannot answer that case's box early.
        answer.stop();
        QApplication::processEvents();

        EXPECT_EQ(boxes, 1);
        ASSERT_EQ(frmBoundaries::Current(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), f);
        EXPECT_TRUE(f->isActiveWindow());
        // Focus goes to the offending row's minimum field, not back to the maximum field where
        // typing stopped.
        EXPECT_EQ(QApplication::focusWidget(), f->spnMin(c.row));
        closeAndFlush(f);
    }
    DialogService::setInstance(scripted);
    EXPECT_EQ(caller.calls, 0);
}

// A second Show while the window is open keeps the window and the unsaved 75, but the next call
// back goes to the newer caller.
TEST_F(Boundaries, OneWindowAtATimeKeepsWhatItShows)
{
    frmBoundaries *f = open();
    f->spnMin(0)->setValue(75);
    BoundariesCaller other;
    clsBoundaries b;
    b.setCallerForm(&other);
    b.Show();
    EXPECT_EQ(frmBoundaries::Current(), f);
    EXPECT_EQ(f->spnMin(0)->value(), 75);  // not loaded again
    // The call back goes to the caller of the last opening.
    f->cmdAction_Click(frmBoundaries::ApplyButton);
    EXPECT_EQ(other.calls, 1);
    EXPECT_EQ(caller.calls, 0);
}

// The caller is destroyed while the window is open; Apply still stores 160 and must not reach the
// destroyed object.
TEST_F(Boundaries, ACallerGoneMeanwhileIsNotCalled)
{
    auto gone = std::make_unique<BoundariesCaller>();
    clsBoundaries b;
    b.setCallerForm(gone.get());
    b.Show();
    frmBoundaries *f = frmBoundaries::Current();
    gone.reset();
    f->spnMax(0)->setValue(160);
    f->cmdAction_Click(frmBoundaries::ApplyButton);
    EXPECT_EQ(clsGlobal().EnergyMax(), "160");
}

// ResGet takes a text index and a language; an index or language with no text gives an empty
// string. Opening in French shows the French title, button and checkbox.
TEST_F(Boundaries, TextsInBothLanguages)
{
    EXPECT_EQ(frmBoundaries::ResGet(5, "French"), "Bornes de PROTÉINE des rations");
    EXPECT_EQ(frmBoundaries::ResGet(14, "English"), "A&pply");
    EXPECT_EQ(frmBoundaries::ResGet(15, "English"), "");
    EXPECT_EQ(frmBoundaries::ResGet(1, "German"), "");
    clsGlobal().setLanguage("French");
    frmBoundaries *f = open();
    EXPECT_EQ(f->windowTitle(), "Bornes des rations");
    EXPECT_EQ(f->cmdAction(frmBoundaries::CancelButton)->text(), "A&nnuler");
    EXPECT_EQ(f->chkDeactivateBoundaries()->text(), "Désactiver les bornes");
}

#include "frmBoundaries_test.moc"

/*
 * Drives frmOptions through clsOptions the way the main window does. The dialog runs modally, so
 * each test schedules its edits on a timer that waits until the dialog is the active modal widget,
 * then clicks a button or closes it. OptionsCaller stands in for the caller and records each
 * refresh action together with the setting stored at that moment, which shows that OK stores a
 * setting before it sends the action. ScriptedDialogs stands in for message boxes so that error
 * reports can be counted and read. Further tests cover texts per language, bad stored values,
 * help, and Qt's own dialogs following the chosen language.
 */
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/clsGlobal.h"
#include "foundation/clsOptions.h"
#include "foundation/frmOptions.h"
#include "foundation/mdlHelp.h"
#include "platform/DialogService.h"
#include "platform/HelpBrowser.h"
#include "platform/ImageCombo.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

// Stands in for the main window: records every action with the setting the
// action is about, as read from the store when the action arrives.
class OptionsCaller : public QWidget
{
    Q_OBJECT
public:
    QStringList actions;
    QStringList seen;

    // Reached by name on the caller form. A fresh clsGlobal reads the store at the moment the
    // action arrives, not when the dialog opened.
    Q_INVOKABLE void HandleRefreshOptions(const QString &sOptionRefreshType)
    {
        actions << sOptionRefreshType;
        clsGlobal g;
        if (sOptionRefreshType == "RefreshOptionsLanguage")
            seen << g.Language();
        else if (sOptionRefreshType == "RefreshOptionsAnimalWeightSys")
            seen << g.UnitAnimalWeight();
        else if (sOptionRefreshType == "RefreshIncludeNRCForage")
            seen << g.IncludeNRCForage();
    }
};

namespace {

using Kind = ruvtest::ScriptedDialogs::Kind;

std::vector<ruvtest::ScriptedDialogs::Call> boxes(const ruvtest::ScriptedDialogs &d) { return d.callsOf(Kind::MsgBox); }
[[maybe_unused]] std::vector<ruvtest::ScriptedDialogs::Call> opens(const ruvtest::ScriptedDialogs &d)
{
    return d.callsOf(Kind::Open);
}

// A key typed while 'focus' has the focus.
void pressKey(QWidget *focus, int key)
{
    // Both events are sent straight to the widget, so the key reaches it whether or not the window
    // has real focus.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(focus, &release);
}

class OptionsDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Also called again at the start of each table case, so every case begins from these
        // stored values.
        ruvtest::TestEnv::clearSettings();
        clsGlobal g;
        g.setLanguage("French");
        g.setUnitAnimalWeight("Metric");
        g.setUnitFeedQty("Metric");
        g.setUnitNutrientQty("Metric");
        g.setTransitionOnBalance("ssRandomBarsHorizontal");
        g.setTransitionOnFileOp("ssCoverDown");
        g.setIncludeNRCForage("1");
        g.setIncludeNRCEnergy("1");
        g.setIncludeNRCProtein("1");
        g.setIncludeNRCMineral("1");
        g.setIncludeMultiFeed("0");
        // Only the error reporter shows boxes here; its failures are ignored and checked.
        dialogs.onMsgBox([](const ruvtest::ScriptedDialogs::Call &c) {
            // Any box from the reporter must carry the French title, because the language is
            // French here.
            EXPECT_EQ(c.title, "Erreur") << c.prompt.toStdString();
            return vb::vbIgnore;
        });
    }

    template<typename T>
    static T *control(frmOptions *dlg, const QString &name)
    {
        // EXPECT is used instead of ASSERT because googletest's ASSERT macros work only in
        // functions that return void. A missing control is reported and null is returned.
        T *w = dlg->findChild<T *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    static void select(frmOptions *dlg, const QString &combo, const QString &key)
    {
        // SelectKey returns false when the key is not among the combo's items.
        ASSERT_TRUE(control<ImageCombo>(dlg, combo)->SelectKey(key)) << key.toStdString();
    }

    // Opens the dialog the way the main window does, lets 'edit' work on it
    // while it is shown modally, and returns once it has closed.
    void run(const std::function<void(frmOptions *)> &edit)
    {
        bool ran = false;
        // Works on the dialog once it is shown modally.
        QTimer poll;
        poll.setInterval(5);
        // Polls every 5 ms because Show blocks in the modal loop. The edit runs only once the
        // dialog is the active modal widget, and the timer is stopped first so the edit cannot run
        // twice.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            frmOptions *dlg = frmOptions::Current();
            if (!dlg || !dlg->isVisible() || QApplication::activeModalWidget() != dlg)
                return;
            poll.stop();
            ran = true;
            edit(dlg);
        });
        poll.start();
        // Show returns only after the dialog has closed, by which time the timer has done its
        // work.
        clsOptions options;
        options.setCallerForm(&caller);
        options.Show();
        EXPECT_TRUE(ran);
        EXPECT_EQ(frmOptions::Current(), nullptr); // discarded when it closes
    }
    // cmdAction_1 is OK, cmdAction_2 is Cancel and cmdAction_3 is Help, as TextsFollowTheLanguage
    // checks.
    static void clickOk(frmOptions *dlg) { control<QPushButton>(dlg, "cmdAction_1")->click(); }

    ruvtest::ScriptedDialogs dialogs;
    OptionsCaller caller;
};

TEST_F(OptionsDialog, OkSendsOneActionPerChangeInOrder)
{
    struct Case
    {
        const char *name;
        std::function<void(frmOptions *)> edit;
        QStringList expected;
    };
    // The expected order is language, then each changed unit, RefreshResults after a nutrient unit
    // change, then the switches in order, and RefreshFeedLib last even when nothing changed.
    // Transitions send no action.
    const std::vector<Case> cases = {
        {"nothing changed", [](frmOptions *) {}, {"RefreshFeedLib"}},
        {"animal weight units only",
         [](frmOptions *d) { select(d, "cboUnit_0", "US"); },
         {"RefreshOptionsAnimalWeightSys", "RefreshFeedLib"}},
        {"language and feed and nutrient units",
         [](frmOptions *d) {
             select(d, "cboLanguage", "English");
             select(d, "cboUnit_1", "US");
             select(d, "cboUnit_2", "US");
         },
         {"RefreshOptionsLanguage", "RefreshOptionsFeedQtyUnitSys", "RefreshOptionsNutrientQtyUnitSys",
          "RefreshResults", "RefreshFeedLib"}},
        {"nutrient units only",
         [](frmOptions *d) { select(d, "cboUnit_2", "US"); },
         {"RefreshOptionsNutrientQtyUnitSys", "RefreshResults", "RefreshFeedLib"}},
        {"every switch toggled and a unit",
         [](frmOptions *d) {
             select(d, "cboUnit_0", "US");
             for (int i = 0; i < 5; ++i)
                 control<QCheckBox>(d, QString("chkInclude_%1").arg(i))->toggle();
         },
         {"RefreshOptionsAnimalWeightSys", "RefreshIncludeNRCForage", "RefreshIncludeNRCEnergy",
          "RefreshIncludeNRCProtein", "RefreshIncludeNRCMineral", "RefreshIncludeMultiFeed", "RefreshFeedLib"}},
        {"a switch toggled twice",
         [](frmOptions *d) {
             auto *c = control<QCheckBox>(d, "chkInclude_2");
             // Toggling twice ends where it started, so the switch counts as unchanged.
             c->toggle();
             c->toggle();
         },
         {"RefreshFeedLib"}},
        {"transitions only",
         [](frmOptions *d) {
             select(d, "cboTransitionOnBalance", "ssBoxOut");
             select(d, "cboTransitionOnFileOp", "None");
         },
         {"RefreshFeedLib"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is run again because the previous case's OK stored its changes.
        SetUp();
        caller.actions.clear();
        run([&](frmOptions *d) {
            c.edit(d);
            clickOk(d);
        });
        EXPECT_EQ(caller.actions, c.expected);
    }
    // The error reporter stayed silent through every case.
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty());
}

TEST_F(OptionsDialog, OkStoresEachSettingBeforeItsAction)
{
    run([](frmOptions *d) {
        select(d, "cboLanguage", "English");
        select(d, "cboUnit_0", "US");
        select(d, "cboTransitionOnBalance", "ssDissolve");
        select(d, "cboTransitionOnFileOp", "ssBlindsHorizontal");
        control<QCheckBox>(d, "chkInclude_0")->setChecked(false);
        control<QCheckBox>(d, "chkInclude_4")->setChecked(true);
        clickOk(d);
    });
    // seen shows that the store already held each new value when its action arrived. Unchecking
    // chkInclude_0 reads as '0'.
    EXPECT_EQ(caller.seen, (QStringList{"English", "US", "0"}));
    clsGlobal g;
    EXPECT_EQ(g.Language(), "English");
    EXPECT_EQ(g.UnitAnimalWeight(), "US");
    EXPECT_EQ(g.UnitFeedQty(), "Metric");
    EXPECT_EQ(g.TransitionOnBalance(), "ssDissolve");
    EXPECT_EQ(g.TransitionOnFileOp(), "ssBlindsHorizontal");
    EXPECT_EQ(g.IncludeNRCForage(), "0");
    // chkInclude_4 sets IncludeMultiFeed.
    EXPECT_EQ(g.IncludeMultiFeed(), "1");
    EXPECT_EQ(g.IncludeNRCEnergy(), "1");
}

TEST_F(OptionsDialog, CancelEscapeAndCloseBoxStoreAndSendNothing)
{
    auto change = [](frmOptions *d) {
        select(d, "cboLanguage", "English");
        select(d, "cboUnit_1", "US");
        select(d, "cboTransitionOnFileOp", "None");
        control<QCheckBox>(d, "chkInclude_1")->toggle();
    };
    const std::vector<std::pair<const char *, std::function<void(frmOptions *)>>> ways = {
        {"Cancel", [](frmOptions *d) { control<QPushButton>(d, "cmdAction_2")->click(); }},
        {"Escape",
         [](frmOptions *d) {
             // Escape sent to a combo box inside the dialog must still cancel the whole dialog.
             QWidget *focus = control<ImageCombo>(d, "cboUnit_1");
             pressKey(focus, Qt::Key_Escape);
         }},
        {"close box", [](frmOptions *d) { d->close(); }},
    };
    for (const auto &way : ways) {
        // Named copies, not a structured binding: clang before 16 cannot capture one in a lambda.
        const std::function<void(frmOptions *)> &close = way.second;
        SCOPED_TRACE(way.first);
        caller.actions.clear();
        run([&](frmOptions *d) {
            change(d);
            close(d);
        });
        // None of the three ways sends an action or stores any of the four changes.
        EXPECT_TRUE(caller.actions.isEmpty());
        clsGlobal g;
        EXPECT_EQ(g.Language(), "French");
        EXPECT_EQ(g.UnitFeedQty(), "Metric");
        EXPECT_EQ(g.TransitionOnFileOp(), "ssCoverDown");
        EXPECT_EQ(g.IncludeNRCEnergy(), "1");
    }
}

TEST_F(OptionsDialog, TextsFollowTheLanguage)
{
    struct Case
    {
        const char *language;
        const char *title, *ok, *cancel, *help;
        QStringList fileOpItems;
    };
    const Case cases[] = {
        {"French", "Préférences", "OK", "Annuler", "Aide",
         {"Aucune", "Couverture du haut vers le bas", "Stores Horizontaux"}},
        {"English", "Preferences", "OK", "Cancel", "Help", {"None", "Cover Down", "Horizontal blinds"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        clsGlobal().setLanguage(c.language);
        run([&](frmOptions *d) {
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.title));
            EXPECT_EQ(control<QPushButton>(d, "cmdAction_1")->text(), QString::fromUtf8(c.ok));
            EXPECT_EQ(control<QPushButton>(d, "cmdAction_2")->text(), QString::fromUtf8(c.cancel));
            EXPECT_EQ(control<QPushButton>(d, "cmdAction_3")->text(), QString::fromUtf8(c.help));
            ImageCombo *fileOp = control<ImageCombo>(d, "cboTransitionOnFileOp");
            QStringList items;
            for (int i = 0; i < fileOp->count(); ++i)
                items << fileOp->itemText(i);
            EXPECT_EQ(items, c.fileOpItems);
            // The balancing list offers 7 transitions, while the file list offers 3.
            EXPECT_EQ(control<ImageCombo>(d, "cboTransitionOnBalance")->count(), 7);
            EXPECT_EQ(control<ImageCombo>(d, "cboLanguage")->SelectedKey(), QString(c.language));
            // No text is cut: every label, box and button is at least as wide as its text needs.
            for (QWidget *w : d->findChildren<QWidget *>()) {
                if (qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w) || qobject_cast<QPushButton *>(w)
                    || qobject_cast<ImageCombo *>(w))
                    EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString();
            }
            control<QPushButton>(d, "cmdAction_2")->click();
        });
        // ResGet is static and follows the language stored at the time of the call, even with no
        // dialog open. An unknown language gives an empty string.
        EXPECT_EQ(frmOptions::ResGet(29), c.language == QString("French")
                                              ? QString::fromUtf8("Inclure les items de liste (Tous les [type d'aliment])")
                                              : QString("Include list items (All [feed type])"));
    }
    clsGlobal().setLanguage("Deutsch");
    EXPECT_EQ(frmOptions::ResGet(1), QString());
}

TEST_F(OptionsDialog, StoredValueThatIsNoKeyIsReportedAndKeptOnOk)
{
    clsGlobal().setTransitionOnFileOp("ssDissolve"); // offered for balancing only
    run([](frmOptions *d) {
        // The stored value is not a key of the file-operation list, so nothing is selected, and
        // loading that combo reports one failure.
        EXPECT_FALSE(control<ImageCombo>(d, "cboTransitionOnFileOp")->HasSelection());
        clickOk(d);
    });
    const QStringList failures = dialogs.failureBoxes();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QString::fromUtf8("Procédure: cboTransitionOnFileOpLoad")));
    EXPECT_TRUE(failures[0].contains("Module: frmOptions"));
    // OK keeps the unknown stored value instead of overwriting it, and sends no transition action.
    EXPECT_EQ(clsGlobal().TransitionOnFileOp(), "ssDissolve");
    EXPECT_EQ(caller.actions, QStringList{"RefreshFeedLib"});
}

TEST_F(OptionsDialog, SwitchThatIsNoNumberIsReported)
{
    // Text that is not a number makes the checkbox load fail with number 13, the same number
    // clsGlobal's integer reads give for 'abc'.
    clsGlobal().setIncludeNRCProtein("yes");
    run([](frmOptions *d) { control<QPushButton>(d, "cmdAction_2")->click(); });
    const QStringList failures = dialogs.failureBoxes();
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains(QString::fromUtf8("Procédure: chkIncludeLoad")));
    EXPECT_TRUE(failures[0].contains(QString::fromUtf8("Numéro: 13")));
}

TEST_F(OptionsDialog, HelpOpensTheDialogsHelpPageAndKeepsItOpen)
{
    // Places a minimal page where the English help for this dialog is looked up under a temporary
    // application folder.
    QTemporaryDir app;
    QDir(app.path()).mkpath("Help/Ruvantaen");
    QFile page(app.filePath("Help/Ruvantaen/16.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Options</title></head><body>Options help</body></html>");
    page.close();
    clsGlobal g;
    g.setAppPath(app.path());
    g.setLanguage("English");

    QString shown;
    run([&](frmOptions *d) {
        // The help window is read while the dialog is still open, because Help must neither close
        // nor block the dialog.
        control<QPushButton>(d, "cmdAction_3")->click();
        if (HelpBrowser *help = mdlHelp::HelpWindow(); help && help->isVisible())
            shown = help->source().toLocalFile();
        EXPECT_TRUE(d->isVisible());
        control<QPushButton>(d, "cmdAction_2")->click();
    });
    EXPECT_EQ(shown, page.fileName());
    // Closes the help viewer so that it does not stay open into later tests.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer")
            w->close();
}

TEST_F(OptionsDialog, CallerWithoutTheReceiverIsReportedAndSettingsStillStored)
{
    QObject notAWindow; // offers no HandleRefreshOptions
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    // The same polling as run(), written out because run() always sets the OptionsCaller as the
    // caller.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        frmOptions *dlg = frmOptions::Current();
        if (!dlg || !dlg->isVisible() || QApplication::activeModalWidget() != dlg)
            return;
        poll.stop();
        ran = true;
        select(dlg, "cboUnit_0", "US");
        clickOk(dlg);
    });
    poll.start();
    clsOptions options;
    options.setCallerForm(&notAWindow);
    options.Show();
    ASSERT_TRUE(ran);
    // The setting is stored even though its action cannot be delivered.
    EXPECT_EQ(clsGlobal().UnitAnimalWeight(), "US");
    const QStringList failures = dialogs.failureBoxes();
    ASSERT_EQ(failures.size(), 2); // the unit action and "RefreshFeedLib"
    EXPECT_TRUE(failures[0].contains(QString::fromUtf8("Procédure: SaveSettings")));
}

} // namespace

#include "frmOptions_test.moc"

namespace {

// What a box of Qt's own shows, read while it is open, then closed with Escape.
template<typename Box>
QStringList buttonsWhileOpen(const std::function<void()> &open)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits for a modal widget of type Box and ignores every other modal.
        auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        // Keeps only visible buttons that have text, with '&' mnemonics removed so that '&Open'
        // compares as 'Open'.
        for (const QAbstractButton *b : box->template findChildren<QAbstractButton *>())
            if (b->isVisible() && !b->text().isEmpty())
                texts << QString(b->text()).remove('&');
        // reject closes the box, which lets open() return.
        box->reject();
    });
    poll.start();
    open();
    return texts;
}

} // namespace

TEST_F(OptionsDialog, QtsOwnButtonsAndFileDialogFollowTheChosenLanguage)
{
    clsGlobal().setLanguage("English");
    QtDialogService qt;
    auto question = [&] { return buttonsWhileOpen<QMessageBox>([&] { qt.MsgBox("?", vb::vbYesNoCancel, "Ruvanta", nullptr); }); };
    auto fileDialog = [&] {
        FileDialogOptions o;
        // The title stays fixed in both cases; only Qt's own button texts are expected to change.
        o.title = "Ouvrir";
        o.initialFolder = QDir::tempPath();
        return buttonsWhileOpen<QFileDialog>([&] { qt.ShowOpen(o); });
    };
    struct Case
    {
        const char *language;
        QStringList question;
        const char *open, *cancel;
    };
    const Case cases[] = {
        {"French", {"Oui", "Non", "Annuler"}, "Ouvrir", "Annuler"},
        {"English", {"Yes", "No", "Cancel"}, "Open", "Cancel"},
    };
    for (const Case &c : cases) {
        // The language is chosen through the dialog's OK, so the switch to retranslate Qt's own
        // boxes must come from saving the options, not from setLanguage alone.
        run([&](frmOptions *d) {
            select(d, "cboLanguage", c.language);
            clickOk(d);
        });
        const QStringList buttons = question();
        for (const QString &b : c.question)
            EXPECT_TRUE(buttons.contains(b)) << c.language << ": " << buttons.join(", ").toStdString();
        const QStringList fileButtons = fileDialog();
        EXPECT_TRUE(fileButtons.contains(c.open)) << fileButtons.join(", ").toStdString();
        EXPECT_TRUE(fileButtons.contains(c.cancel)) << fileButtons.join(", ").toStdString();
    }
}

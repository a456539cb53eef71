#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QWindow>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>

#include "MainWindowDoubles.h"
#include "feeds/blending/IBlendReceiver.h"
#include "feeds/blending/frmBlend.h"
#include "foundation/HelpContexts.h"
#include "foundation/clsGlobal.h"
#include "foundation/clsOptions.h"
#include "foundation/mdlDatabase.h"
#include "foundation/mdlHelp.h"
#include "main_window/frmMain.h"
#include "platform/DialogService.h"
#include "platform/HelpBrowser.h"
#include "platform/ToolBarSet.h"
#include "results/clsBoundaries.h"
#include "support/Modal.h"
#include "support/ScriptedDialogs.h"
#include "support/TempFeedDb.h"
#include "support/TestEnv.h"

namespace {

// The page the help window shows ("16.html"), empty when it is closed.
QString shownPage()
{
    HelpBrowser *w = mdlHelp::HelpWindow();
    return w && w->isVisible() ? QFileInfo(w->source().toLocalFile()).fileName() : QString();
}

// The language folder of the page shown ("Ruvantaen").
QString shownFolder()
{
    HelpBrowser *w = mdlHelp::HelpWindow();
    return w ? QFileInfo(w->source().toLocalFile()).dir().dirName() : QString();
}

void closeHelp()
{
    if (HelpBrowser *w = mdlHelp::HelpWindow())
        w->close();
    QApplication::processEvents();
}

// F1 as a user presses it in 'window': through the window system, so that
// shortcuts and key filters see it as they see a real key.
void pressF1(QWidget *window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->windowHandle(), Qt::Key_F1);
}

// Runs 'body' on the modal dialog that 'open' brings up, then closes it.
void whileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &body)
{
    EXPECT_TRUE(ruvtest::WhileModal(open, body)) << "no modal dialog came up";
}

class NoBlend : public IBlendReceiver
{
public:
    void HandleNewBlend(const QString &, const QString &) override {}
};

class WindowHelp : public ::testing::TestWithParam<const char *>
{
protected:
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        ASSERT_TRUE(db.isValid()) << db.error().toStdString();
        clsGlobal g;
        g.setAppPath(ruvtest::TestEnv::appDir());
        g.setDatabasePathAndName(db.path());
        g.setLanguage(QString::fromLatin1(GetParam()));
        g.setTransitionOnBalance("None");
        g.setTransitionOnFileOp("None");
        g.setFilePath(rations.path());
        closeHelp();
    }
    void TearDown() override
    {
        closeHelp();
        if (window && !window->IsUnloaded()) {
            window->setTag("UnloadFromAbort");
            window->close();
        }
        window.reset();
        ruvtest::TestEnv::clearSettings();
    }

    QString folder() const { return QString::fromLatin1(GetParam()) == "French" ? "Ruvantafr" : "Ruvantaen"; }

    // The main window as the program shows it, with stand-in panels.
    frmMain &mainWindow()
    {
        if (!window) {
            window = std::make_unique<frmMain>();
            window->Display();
        }
        return *window;
    }

    ruvtest::TempFeedDb db;
    QTemporaryDir rations;
    mwtest::InstalledDoubles doubles;
    ruvtest::ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> window;
};

} // namespace

// F1 in the main window, and its Help Topics command, open the main window's
// page in the language in use.
TEST_P(WindowHelp, MainWindow)
{
    frmMain &w = mainWindow();
    pressF1(&w);
    EXPECT_EQ(shownPage(), "1.html");
    EXPECT_EQ(shownFolder(), folder());
    closeHelp();
    w.ToolClick(w.Toolbar()->Tool("HelpTopics"));
    EXPECT_EQ(shownPage(), "1.html");
}

// F1 in the modal Preferences dialog opens its page; the help window is
// attached to the dialog so it can be used while the dialog is up.
TEST_P(WindowHelp, Preferences)
{
    frmMain &w = mainWindow();
    whileModal(
        [&] {
            clsOptions options;
            options.setCallerForm(&w);
            options.Show();
        },
        [&](QWidget *dialog) {
            pressF1(dialog);
            EXPECT_EQ(shownPage(), "16.html");
            ASSERT_NE(mdlHelp::HelpWindow(), nullptr);
            EXPECT_EQ(mdlHelp::HelpWindow()->attachedTo(), dialog);
        });
}

// F1 in the modeless boundaries dialog.
TEST_P(WindowHelp, Boundaries)
{
    QObject caller;
    clsBoundaries boundaries;
    boundaries.setCallerForm(&caller);
    boundaries.Show();
    QWidget *dialog = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("frmBoundaries") && top->isVisible())
            dialog = top;
    ASSERT_NE(dialog, nullptr);
    pressF1(dialog);
    EXPECT_EQ(shownPage(), "13.html");
    dialog->close();
}

// F1 in the modal blend dialog.
TEST_P(WindowHelp, Blend)
{
    NoBlend receiver;
    whileModal(
        [&] {
            frmBlend blend(&receiver);
            blend.setFeedType("Energy");
            blend.Display();
        },
        [&](QWidget *dialog) {
            pressF1(dialog);
            EXPECT_EQ(shownPage(), "22.html");
        });
}

// The standard dialogs of the program: the open and save dialogs of ration
// files and the feed database choice answer F1, and their Help button, with
// their own pages; the dialog stays open.
TEST_P(WindowHelp, FileDialogs)
{
    frmMain &w = mainWindow();
    DialogService *scripted = DialogService::setInstance(nullptr);  // Qt's own dialogs
    struct Case
    {
        const char *name;
        std::function<void()> open;
        const char *page;
    };
    QString chosen;
    const Case cases[] = {
        {"ration open", [&] { w.ShowRationFileDialog("ShowOpen", chosen, QString()); }, "15.html"},
        {"ration save", [&] { w.ShowRationFileDialog("ShowSave", chosen, "Ewe"); }, "15.html"},
        {"database", [&] { mdlDatabase::ShowDatabaseDialog(chosen); }, "4.html"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        closeHelp();
        whileModal(c.open, [&](QWidget *dialog) {
            ASSERT_NE(qobject_cast<QFileDialog *>(dialog), nullptr);
            pressF1(dialog);
            EXPECT_EQ(shownPage(), QString::fromLatin1(c.page));
            ASSERT_NE(mdlHelp::HelpWindow(), nullptr);
            EXPECT_EQ(mdlHelp::HelpWindow()->attachedTo(), dialog);
            closeHelp();
            auto *help = dialog->findChild<QAbstractButton *>(QStringLiteral("helpButton"));
            ASSERT_NE(help, nullptr);
            help->click();
            EXPECT_EQ(shownPage(), QString::fromLatin1(c.page));
            EXPECT_TRUE(dialog->isVisible());
        });
    }
    DialogService::setInstance(scripted);
}

// A message box with a help context has a Help button that opens the page
// and leaves the box open; F1 does the same.
TEST_P(WindowHelp, MessageBoxHelp)
{
    DialogService *scripted = DialogService::setInstance(nullptr);
    mdlHelp::SetHelpFile(clsGlobal().HelpFile());
    int answer = 0;
    whileModal([&] {
        answer = DialogService::instance().MsgBoxHelp("Select at least one type of feed.", vb::vbOKOnly, "Ruvanta",
                                                      HelpContext::FeedSelectionCheck);
    },
               [&](QWidget *dialog) {
                   auto *box = qobject_cast<QMessageBox *>(dialog);
                   ASSERT_NE(box, nullptr);
                   ASSERT_NE(box->button(QMessageBox::Help), nullptr);
                   box->button(QMessageBox::Help)->click();
                   EXPECT_EQ(shownPage(), "31.html");
                   EXPECT_TRUE(box->isVisible());
                   closeHelp();
                   pressF1(box);
                   EXPECT_EQ(shownPage(), "31.html");
                   box->button(QMessageBox::Ok)->click();
               });
    EXPECT_EQ(answer, vb::vbOK);
    DialogService::setInstance(scripted);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowHelp, ::testing::Values("English", "French"));

// For a look: RUVANTA_SCREENSHOT_HELP names a folder that receives the whole
// screen with the main window, the Preferences dialog and the help window
// opened from it by F1, in both languages.
TEST(WindowHelpShots, PreferencesWithItsHelp)
{
    const QString folder = qEnvironmentVariable("RUVANTA_SCREENSHOT_HELP");
    if (folder.isEmpty())
        GTEST_SKIP() << "no screenshot folder asked for";
    for (const char *language : {"English", "French"}) {
        ruvtest::TestEnv::clearSettings();
        ruvtest::TempFeedDb db;
        ASSERT_TRUE(db.isValid());
        mwtest::InstalledDoubles doubles;
        ruvtest::ScriptedDialogs dialogs;
        clsGlobal g;
        g.setAppPath(ruvtest::TestEnv::appDir());
        g.setDatabasePathAndName(db.path());
        g.setLanguage(QString::fromLatin1(language));
        closeHelp();
        frmMain w;
        w.Display();
        whileModal(
            [&] {
                clsOptions options;
                options.setCallerForm(&w);
                options.Show();
            },
            [&](QWidget *dialog) {
                pressF1(dialog);
                QTest::qWait(300);
                // The help window takes the wheel while the dialog is up.
                HelpBrowser *help = mdlHelp::HelpWindow();
                ASSERT_NE(help, nullptr);
                help->browser()->verticalScrollBar()->setValue(help->browser()->verticalScrollBar()->maximum() / 3);
                QTest::qWait(200);
                dialog->screen()->grabWindow(0).save(
                    QStringLiteral("%1/screen_%2_preferences_F1.png").arg(folder, QLatin1String(language)));
            });
        closeHelp();
        w.setTag("UnloadFromAbort");
        w.close();
    }
}

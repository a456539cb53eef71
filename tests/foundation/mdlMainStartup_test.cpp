/*
 * Tests the program's start-up: the single-instance lock, tried across real processes, and the
 * sequence of splash, database choice and main window run inside this process. For the lock, the
 * test program starts itself again with an environment variable, and that makes the disabled
 * StartupChild test the only one it runs. The child reports its results on standard output as
 * base64 key=value lines, which runChild decodes into a map. Within the process, the exit hook
 * throws Aborted so that an abort returns to the test. ScriptedDialogs supplies the user's answers
 * and records each message box and file dialog.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "foundation/MainWindowHooks.h"
#include "foundation/PlainMainWindow.h"
#include "foundation/clsGlobal.h"
#include "foundation/frmSplashSheep.h"
#include "foundation/mdlDatabase.h"
#include "foundation/mdlMain.h"
#include "foundation/mdlPointer.h"
#include "foundation/mdlRegistry.h"
#include "support/ScriptedDialogs.h"
#include "support/TestEnv.h"

namespace {

using Kind = ruvtest::ScriptedDialogs::Kind;

// The message boxes the scripted dialogs recorded, in the order they were shown.
std::vector<ruvtest::ScriptedDialogs::Call> boxes(const ruvtest::ScriptedDialogs &d) { return d.callsOf(Kind::MsgBox); }
// The file-open dialogs recorded; the second-instance test uses it to check that no database
// dialog came up.
[[maybe_unused]] std::vector<ruvtest::ScriptedDialogs::Call> opens(const ruvtest::ScriptedDialogs &d)
{
    return d.callsOf(Kind::Open);
}

// What the abort routine's last step throws in these tests instead of ending the process.
struct Aborted
{
};

// ---- Second processes ----
// The test program runs itself again with RUVANTA_STARTUP_CHILD set; the
// child shares the parent's runtime folder, so it meets the parent's lock, and
// stores the parent's language.

const char *const kChildMode = "RUVANTA_STARTUP_CHILD";

// Builds the child's environment from this process's own: the mode, this process's XDG_RUNTIME_DIR
// so both processes resolve the same lock path, and the language now stored here.
QProcessEnvironment childEnvironment(const QString &mode)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildMode, mode);
    // The child copies this back into XDG_RUNTIME_DIR at the very start of its test body.
    env.insert("RUVANTA_CHILD_RUNTIME", qEnvironmentVariable("XDG_RUNTIME_DIR"));
    // Read from this process's settings at call time, so each case of the language loop hands its
    // own language to its child.
    env.insert("RUVANTA_CHILD_LANGUAGE", clsGlobal().Language());
    return env;
}

void startChild(QProcess &child, const QString &mode)
{
    child.setProcessEnvironment(childEnvironment(mode));
    // The child is this same test binary; the filter together with the also-run-disabled flag
    // makes DISABLED_StartupChild.Run its only test.
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_also_run_disabled_tests", "--gtest_filter=DISABLED_StartupChild.*"});
    child.start();
    // An ASSERT inside a void helper only returns from startChild; the calling test goes on, and
    // its later waits or reads fail instead.
    ASSERT_TRUE(child.waitForStarted(10000));
}

// Runs a child to its end and returns its output lines "key=value".
QMap<QString, QString> runChild(const QString &mode)
{
    QProcess child;
    startChild(child, mode);
    // Waits at most 30 seconds; on a timeout the lines parsed below are only what the child wrote
    // so far.
    EXPECT_TRUE(child.waitForFinished(30000));
    QMap<QString, QString> out;
    // Lines that do not start with CHILD_, or have no key before the '=', are skipped, so gtest's
    // own output is ignored.
    for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
        const int eq = line.indexOf('=');
        if (line.startsWith("CHILD_") && eq > 0)
            out.insert(QString::fromLatin1(line.left(eq)), QString::fromUtf8(QByteArray::fromBase64(line.mid(eq + 1))));
    }
    return out;
}

// Writes one result line for runChild. Base64 of the UTF-8 text keeps accented or spaced values on
// one line. Any padding '=' comes after the key's '=', so indexOf in runChild still finds the
// separator.
void say(const char *key, const QString &value)
{
    std::printf("%s=%s\n", key, value.toUtf8().toBase64().constData());
    // Flushed at once because stdout to a pipe is buffered: in hold mode the parent waits for
    // CHILD_HOLDING while the child blocks on stdin, and in die mode _Exit drops unflushed output.
    std::fflush(stdout);
}

// Body of the second process. It is disabled so that a normal run skips it, and the skip covers a
// run of disabled tests made without the mode variable.
TEST(DISABLED_StartupChild, Run)
{
    const QString mode = qEnvironmentVariable(kChildMode);
    if (mode.isEmpty())
        GTEST_SKIP() << "runs only as a second process of the start-up tests";
    // Restores the parent's runtime folder before any lock call, so the child meets the parent's
    // lock file.
    qputenv("XDG_RUNTIME_DIR", qgetenv("RUVANTA_CHILD_RUNTIME"));
    clsGlobal().setLanguage(qEnvironmentVariable("RUVANTA_CHILD_LANGUAGE"));

    ruvtest::ScriptedDialogs dialogs;
    // Every unscripted message box answers OK, so the refusal warning cannot block the child.
    dialogs.defaultMsgBox(vb::vbOK);
    // Takes or is refused the lock; a refusal shows its warning through the scripted dialogs,
    // which record it.
    const bool free = mdlMain::NoPreviousInstance();
    say("CHILD_FREE", free ? "1" : "0");
    if (!boxes(dialogs).empty()) {
        say("CHILD_TEXT", boxes(dialogs)[0].prompt);
        say("CHILD_TITLE", boxes(dialogs)[0].title);
        say("CHILD_STYLE", QString::number(boxes(dialogs)[0].buttons));
    }
    say("CHILD_BOXES", QString::number(boxes(dialogs).size()));
    if (mode == "die") // ends without letting go of the lock, as a crash would
        std::_Exit(0);
    // Holds the lock until the parent writes a line or closes stdin; fgets returns in either case.
    if (mode == "hold") {
        say("CHILD_HOLDING", "1");
        char buf[8];
        (void)!std::fgets(buf, sizeof buf, stdin);
    }
    // Reached in check and hold modes, so the next child or the parent can take the lock.
    mdlMain::ReleaseInstanceLock();
}

// Each test starts with cleared settings, no lock held by this process and no lock file on disk.
class SingleInstance : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        mdlMain::ReleaseInstanceLock();
        // Done after the release, so no test starts with a lock file left behind by an earlier
        // run.
        QFile::remove(mdlMain::InstanceLockPath());
    }
    void TearDown() override { mdlMain::ReleaseInstanceLock(); }
};

TEST_F(SingleInstance, SecondProcessIsRefusedWithTheWarningInTheStoredLanguage)
{
    // The first call takes the lock for this process, so each child started below must be refused.
    ASSERT_TRUE(mdlMain::NoPreviousInstance());
    ASSERT_TRUE(mdlMain::NoPreviousInstance()) << "this process already holds the lock";

    struct Case { const char *language; const char *text; };
    const Case cases[] = {
        {"French", "Ruvanta est déjà lancé sur votre ordinateur."},
        {"English", "Ruvanta is already launched on your computer."},
        {"Deutsch", ""},
    };
    // For each case the language is stored here and handed to a child. That child must show
    // exactly one refusal box with the language's text, the fixed title and style 48.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        clsGlobal().setLanguage(c.language);
        const auto out = runChild("check");
        EXPECT_EQ(out.value("CHILD_FREE"), "0");
        EXPECT_EQ(out.value("CHILD_BOXES"), "1");
        EXPECT_EQ(out.value("CHILD_TEXT"), QString::fromUtf8(c.text));
        EXPECT_EQ(out.value("CHILD_TITLE"), "Ruvanta");
        EXPECT_EQ(out.value("CHILD_STYLE"), "48");
    }

    // Once this instance has ended, the next one runs.
    mdlMain::ReleaseInstanceLock();
    // With this process's lock released, a fresh child takes the lock and shows no box.
    const auto out = runChild("check");
    EXPECT_EQ(out.value("CHILD_FREE"), "1");
    EXPECT_EQ(out.value("CHILD_BOXES"), "0");
}

TEST_F(SingleInstance, LockLeftByACrashedRunDoesNotBlock)
{
    // The die child takes the lock and ends with _Exit without releasing it, so the lock file
    // stays behind as after a crash.
    const auto crashed = runChild("die");
    ASSERT_EQ(crashed.value("CHILD_FREE"), "1");
    ASSERT_TRUE(QFileInfo::exists(mdlMain::InstanceLockPath())) << "the crashed run left its lock behind";

    ruvtest::ScriptedDialogs dialogs;
    // The lock file exists but the process that made it has ended, so this process must still get
    // the lock without any warning.
    EXPECT_TRUE(mdlMain::NoPreviousInstance());
    EXPECT_TRUE(boxes(dialogs).empty());
}

// ---- The start-up sequence in this process ----

class StartUp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ruvtest::TestEnv::clearSettings();
        mdlMain::ReleaseInstanceLock();
        // Replaces the process exit at the end of the abort routine with a throw of Aborted, which
        // runStartUp catches.
        mdlMain::setExitHook([] { throw Aborted{}; });
        ASSERT_TRUE(dir.isValid());
        dialogs.defaultMsgBox(vb::vbOK);
    }
    void TearDown() override
    {
        // Undoes SetUp so no later test inherits the hook or the lock, then closes any main window
        // the run left.
        mdlMain::setExitHook(nullptr);
        mdlMain::ReleaseInstanceLock();
        if (QWidget *w = mdlMain::StartedMainWindow())
            w->close();
        // Runs pending deferred deletes so closed windows are gone before the next test counts
        // top-level widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the start-up; true when it ended through the abort routine.
    static bool runStartUp()
    {
        try {
            mdlMain::StartUp(ruvtest::TestEnv::appDir());
        } catch (const Aborted &) {
            // Flushes deletes the abort scheduled, so the windows it closed no longer count as
            // top-level widgets.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return true;
        }
        return false;
    }

    // The object names of the shown top-level widgets; tests compare it to check that nothing but
    // the expected window is left visible.
    static QStringList visibleWindows()
    {
        QStringList names;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                names << w->objectName();
        return names;
    }

    QTemporaryDir dir;
    ruvtest::ScriptedDialogs dialogs;
};

TEST_F(StartUp, NewDatabaseThenMainWindowWhileTheSplashShowsTheVersion)
{
    QString splashName, splashVersion;
    bool splashVisible = false, hourglass = false;
    // The open dialog returns this file, which does not exist yet, so start-up asks whether to
    // create it.
    const QString newFile = dir.filePath("flock.rvd");
    dialogs.answerOpen(newFile);
    // The create question comes while the splash is up; the pointer is the arrow while the user chooses.
    dialogs.onMsgBox([&](const ruvtest::ScriptedDialogs::Call &) {
        // The splash is read while the question is up, because it is gone once the main window is
        // shown.
        if (frmSplashSheep *s = frmSplashSheep::Current()) {
            splashVisible = s->isVisible();
            splashName = s->lblRuvantaLabel()->text();
            splashVersion = s->lblVersionLabel()->text();
        }
        hourglass = mdlPointer::IsHourglass();
        return vb::vbYes;
    });

    // The hourglass is back while the main window is built.
    bool hourglassWhileBuilding = false;
    // Replaces the real main window with a plain widget. The factory runs inside StartUp, so the
    // hourglass state it reads is the one while the window is built.
    MainWindowHooks::SetMainWindowFactory([&]() -> QWidget * {
        hourglassWhileBuilding = mdlPointer::IsHourglass();
        return new PlainMainWindow;
    });

    ASSERT_FALSE(runStartUp());
    // Reset so that later tests get the default main window factory.
    MainWindowHooks::SetMainWindowFactory(nullptr);

    EXPECT_TRUE(splashVisible);
    EXPECT_TRUE(hourglassWhileBuilding);
    EXPECT_EQ(splashName, "Ruvanta "); // the name ends with one space
    EXPECT_EQ(splashVersion, "Version " + mdlMain::VersionText());
    EXPECT_FALSE(hourglass);
    // The version text is pinned, so a change to it must also change this test.
    EXPECT_EQ(mdlMain::VersionText(), "4.0.1");

    clsGlobal g;
    // StartUp records the application folder with a trailing slash, the version, requirement
    // system NRC and the chosen database.
    EXPECT_EQ(g.AppPath(), clsGlobal::InsureTrailingSlash(ruvtest::TestEnv::appDir()));
    EXPECT_EQ(g.CurrentVersion(), mdlMain::VersionText());
    EXPECT_EQ(g.CurrentReqSys(), "NRC");
    EXPECT_EQ(g.DatabasePathAndName(), newFile);
    EXPECT_TRUE(mdlDatabase::IsFeedDatabase(newFile));

    QWidget *main = mdlMain::StartedMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->objectName(), "frmMain");
    // The splash is deleted through a deferred delete, so that delete must run before Current()
    // can report null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmSplashSheep::Current(), nullptr);
    EXPECT_EQ(visibleWindows(), QStringList{"frmMain"});
    EXPECT_FALSE(mdlPointer::IsHourglass());
    // No failure boxes means that creating and opening the database raised no error.
    EXPECT_TRUE(dialogs.failureBoxes().isEmpty());
}

TEST_F(StartUp, CancelledChoiceEndsTheProgramWithNothingLeftOpen)
{
    // The database recorded before the run; a cancelled choice must leave it unchanged.
    const QString before = clsGlobal().DatabasePathAndName();
    // An empty answer from the open dialog is the cancelled choice.
    dialogs.answerOpen("");

    // Cancelling ends through the abort routine, which throws Aborted in these tests.
    EXPECT_TRUE(runStartUp());

    EXPECT_TRUE(visibleWindows().isEmpty());
    EXPECT_EQ(frmSplashSheep::Current(), nullptr);
    EXPECT_EQ(mdlMain::StartedMainWindow(), nullptr);
    EXPECT_FALSE(mdlPointer::IsHourglass());
    // Recorded before the choice, so they hold although the user cancelled.
    clsGlobal g;
    EXPECT_EQ(g.CurrentVersion(), mdlMain::VersionText());
    EXPECT_EQ(g.CurrentReqSys(), "NRC");
    EXPECT_EQ(g.DatabasePathAndName(), before);
}

TEST_F(StartUp, CreationThatFailsStillOpensTheMainWindowOnThePreviousDatabase)
{
    const QString previous = dir.filePath("previous.rvd");
    // MasterDatabasePath is resolved from the application folder, so that folder is set before the
    // copy.
    clsGlobal().setAppPath(ruvtest::TestEnv::appDir());
    ASSERT_TRUE(QFile::copy(mdlDatabase::MasterDatabasePath(), previous));
    // Gives the copy owner read and write, whatever the master's own permissions were.
    QFile::setPermissions(previous, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    clsGlobal().setDatabasePathAndName(previous);

    // 300 characters are more than the 255-byte name limit of common file systems.
    dialogs.answerOpen(dir.filePath(QString(300, QLatin1Char('y')))); // a name the copy cannot make
    dialogs.answerMsgBox(vb::vbYes);                                       // create it
    dialogs.answerMsgBox(vb::vbOK);                                        // the reason it was not

    // No abort: after the failed creation, start-up keeps the previous database and opens the main
    // window on it.
    ASSERT_FALSE(runStartUp());
    EXPECT_EQ(clsGlobal().DatabasePathAndName(), previous);
    ASSERT_NE(mdlMain::StartedMainWindow(), nullptr);
    EXPECT_TRUE(mdlMain::StartedMainWindow()->isVisible());
}

TEST_F(StartUp, SecondInstanceShowsOnlyTheWarningAndStoresNothing)
{
    QProcess holder;
    // A child that takes the lock and keeps it until this test tells it to end.
    startChild(holder, "hold");
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    // Reads until the CHILD_HOLDING line has come, so the lock is surely taken before start-up
    // runs; it stops if 30 seconds pass with no output.
    while (!holder.readAllStandardOutput().contains("CHILD_HOLDING") && holder.waitForReadyRead(30000)) {
    }

    // A refused start-up ends through the abort routine.
    EXPECT_TRUE(runStartUp());
    EXPECT_TRUE(opens(dialogs).empty()) << "no database dialog";
    ASSERT_EQ(boxes(dialogs).size(), 1u);
    // With the settings cleared and no language stored, the warning comes in French.
    EXPECT_EQ(boxes(dialogs)[0].prompt, QString::fromUtf8("Ruvanta est déjà lancé sur votre ordinateur."));
    EXPECT_TRUE(visibleWindows().isEmpty());
    // Neither the application path nor the version is written, so the refusal comes before
    // start-up stores anything.
    EXPECT_FALSE(mdlRegistry::RegValueExists("Ruvanta", "Paths and Files", "ApplicationPath"));
    EXPECT_FALSE(mdlRegistry::RegValueExists("Ruvanta", "Version", "Current"));

    // Ends the holder's fgets, so it releases the lock and exits.
    holder.write("\n");
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(30000));
}

} // namespace

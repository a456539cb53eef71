/*
 * Checks ErrorTrap and the failure handling in mdlMain. A trap runs each step, turns an exception
 * into a Failure, and shows an Abort/Retry/Ignore box through the scripted dialogs. Retry runs the
 * step again, Ignore goes on to the next step, Abort goes through AbortApplication, and any other
 * answer makes step return false. The exit hook is replaced by a throw of Aborted, so an abort
 * unwinds out of the test and the process keeps running. The last test drives the real
 * QMessageBox.
 */
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

#include "foundation/ErrorTrap.h"
#include "foundation/mdlMain.h"
#include "support/Modal.h"
#include "support/ScriptedDialogs.h"

using ruvtest::ScriptedDialogs;

namespace {

// Thrown by the test exit hook, so EXPECT_THROW can observe an abort.
struct Aborted
{
};

class ErrorTrapTest : public ::testing::Test
{
protected:
    // Set for each test and cleared in TearDown, so no later test inherits the throwing hook.
    void SetUp() override { mdlMain::setExitHook([] { throw Aborted{}; }); }
    void TearDown() override { mdlMain::setExitHook(nullptr); }
    ScriptedDialogs dialogs;
};

TEST_F(ErrorTrapTest, BoxShowsFiveLabelledLinesInFrenchWithAbortRetryIgnore)
{
    // Answers are queued before the failure, and each box shown takes the next one.
    dialogs.answerMsgBox(vb::vbIgnore);
    ErrorTrap trap("clsDataProvider", "Connect");
    EXPECT_TRUE(trap.step([] { throw Failure(13, "Type mismatch", "Ruvanta"); }));
    ASSERT_EQ(dialogs.calls().size(), 1u);
    const auto &call = dialogs.calls()[0];
    EXPECT_EQ(call.title, "Erreur");
    EXPECT_EQ(call.buttons, vb::vbAbortRetryIgnore);
    // Five French-labelled lines, each ended by CRLF, with the source passed to Failure and the
    // module and procedure given to the trap.
    EXPECT_EQ(call.prompt, QString::fromUtf8("Source: Ruvanta\r\nModule: clsDataProvider\r\nProcédure: Connect\r\n"
                                             "Description: Type mismatch\r\nNuméro: 13\r\n"));
}

TEST_F(ErrorTrapTest, NegativeCodeKeepsItsSign)
{
    dialogs.answerMsgBox(vb::vbIgnore);
    ErrorTrap trap("m", "p");
    trap.step([] { throw Failure(-2147467259, "Unspecified error", "SQLite"); });
    EXPECT_TRUE(dialogs.messages().value(0).contains(QString::fromUtf8("Numéro: -2147467259\r\n")));
}

TEST_F(ErrorTrapTest, RetryRunsTheStepAgainUntilItSucceeds)
{
    // Two Retries cover two failures. The third run succeeds, so no third answer is needed.
    dialogs.answerMsgBox(vb::vbRetry).answerMsgBox(vb::vbRetry);
    int runs = 0;
    ErrorTrap trap("m", "p");
    EXPECT_TRUE(trap.step([&] {
        if (++runs < 3)
            throw Failure(5, "not yet");
    }));
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(dialogs.messages().size(), 2);  // the box again at each failure
    EXPECT_FALSE(trap.ignored());
}

TEST_F(ErrorTrapTest, IgnoreGoesOnWithTheNextStepAndKeepsThePreviousValue)
{
    dialogs.answerMsgBox(vb::vbIgnore);
    ErrorTrap trap("m", "p");
    int value = 7;
    int next = 0;
    // The throw skips the assignment, so Ignore leaves value at 7, and ignored() stays true for
    // the rest of the trap.
    EXPECT_TRUE(trap.step([&] {
        throw std::runtime_error("boom");
        value = 9;
    }));
    EXPECT_TRUE(trap.step([&] { next = 1; }));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(next, 1);
    EXPECT_TRUE(trap.ignored());
}

TEST_F(ErrorTrapTest, FailingTestUnderIgnoreRunsTheBranch)
{
    dialogs.answerMsgBox(vb::vbIgnore);
    ErrorTrap trap("m", "p");
    bool cond = true;
    bool ran = false;
    // The condition's own test throws, so cond keeps its earlier true value and the branch runs.
    ASSERT_TRUE(trap.step([&] { cond = [] () -> bool { throw Failure(3021, "no row"); }(); }));
    if (cond)
        ran = true;
    EXPECT_TRUE(ran);
}

TEST_F(ErrorTrapTest, AnyOtherAnswerLeavesTheOperation)
{
    dialogs.answerMsgBox(vb::vbCancel);
    ErrorTrap trap("m", "p");
    // Cancel is not Retry, Ignore or Abort, so step returns false for the caller to leave.
    EXPECT_FALSE(trap.step([] { throw Failure(1, "x"); }));
}

TEST_F(ErrorTrapTest, AbortEndsThroughTheAbortRoutine)
{
    dialogs.answerMsgBox(vb::vbAbort);
    ErrorTrap trap("m", "p");
    bool after = false;
    // Abort never returns from step, so the line after it is not reached.
    EXPECT_THROW(
        {
            trap.step([] { throw Failure(1, "x"); });
            after = true;
        },
        Aborted);
    EXPECT_FALSE(after);
}

TEST_F(ErrorTrapTest, StandardExceptionsBecomeFailures)
{
    struct Case
    {
        std::function<void()> raise;
        qint32 number;
    };
    // out_of_range and invalid_argument derive from logic_error, and overflow_error derives from
    // runtime_error, so each case checks that a derived type gets its own number, not its base's.
    const Case cases[] = {
        {[] { throw std::out_of_range("Dictionary: key not found"); }, 9},
        {[] { throw std::invalid_argument("bad"); }, 13},
        {[] { throw std::overflow_error("big"); }, 6},
        {[] { throw std::logic_error("Dictionary: key already exists"); }, 457},
        {[] { throw std::runtime_error("other"); }, 5},
    };
    for (const Case &c : cases) {
        dialogs.answerMsgBox(vb::vbIgnore);
        ErrorTrap trap("m", "p");
        trap.step(c.raise);
        EXPECT_EQ(Failure::current().number, c.number);
    }
}

// A window that records the order of closes and the main window's tag.
class Recorder : public QWidget
{
public:
    // The log is not owned and must outlive the window.
    Recorder(const QString &name, QStringList *log) : m_log(log) { setObjectName(name); }

protected:
    // Logs "name:tag". Only the main window is expected to carry the "UnloadFromAbort" tag, and
    // the others log an empty one.
    void closeEvent(QCloseEvent *e) override
    {
        *m_log << objectName() + ":" + property(mdlMain::TagProperty).toString();
        e->accept();
    }

private:
    QStringList *m_log;
};

TEST_F(ErrorTrapTest, AbortClosesEveryWindowThenTheTaggedMainWindowAndResetsThePointer)
{
    QStringList log;
    auto *main = new Recorder("frmMain", &log);
    auto *lib = new Recorder("frmFeedLibrary", &log);
    auto *memo = new Recorder("frmMemo", &log);
    main->show();
    lib->show();
    memo->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Every window is closed, with the tagged main window last, and the wait cursor is restored
    // before the hook throws.
    EXPECT_THROW(mdlMain::AbortApplication(), Aborted);
    EXPECT_EQ(log.size(), 3);
    EXPECT_EQ(log.last(), "frmMain:UnloadFromAbort");
    EXPECT_TRUE(log.contains("frmFeedLibrary:"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    delete main;
    delete lib;
    delete memo;
}

TEST_F(ErrorTrapTest, AbortBeforeAnyMainWindowClosesTheSplash)
{
    QStringList log;
    auto *splash = new Recorder("frmSplashSheep", &log);
    splash->show();
    // With no main window open, the splash is the only window closed, and it carries no tag.
    EXPECT_THROW(mdlMain::AbortApplication(), Aborted);
    EXPECT_EQ(log, QStringList{"frmSplashSheep:"});
    delete splash;
}

// The failure box as Qt shows it: Escape and the close box, whether the
// program or the window system closes it, leave it open (Abort would end the
// program and lose an unsaved ration); only its buttons answer, and Enter
// presses the default, Abort.
TEST(ErrorBox, OnlyItsButtonsAnswerIt)
{
    // Turns a button into an answer action that clicks it on the open box.
    const auto click = [](QMessageBox::StandardButton b) {
        return [b](QMessageBox *box) { box->button(b)->click(); };
    };
    const struct
    {
        const char *what;
        std::function<void(QMessageBox *)> answer;
        int expected;
    } cases[] = {
        {"Enter", [](QMessageBox *box) { QTest::keyClick(box->windowHandle(), Qt::Key_Return); }, vb::vbAbort},
        {"Abort", click(QMessageBox::Abort), vb::vbAbort},
        {"Retry", click(QMessageBox::Retry), vb::vbRetry},
        {"Ignore", click(QMessageBox::Ignore), vb::vbIgnore},
    };
    // The box reads its text from the current failure, so it is set before any box is shown.
    Failure::setCurrent(Failure(28, "No space left on device", "Ruvanta"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        int answer = 0;
        const bool shown = ruvtest::WhileModal<QMessageBox>(
            [&] { answer = mdlMain::ReportError("frmMain", "SaveAs"); },
            [&](QMessageBox *box) {
                // Before each answer, the box must show no close button and must refuse Escape and
                // both kinds of close.
                EXPECT_FALSE(box->windowFlags() & Qt::WindowCloseButtonHint);
                QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
                EXPECT_TRUE(box->isVisible()) << "Escape";
                // close() returns false because the close event is refused.
                EXPECT_FALSE(box->close());
                EXPECT_FALSE(box->windowHandle()->close());
                EXPECT_TRUE(box->isVisible()) << "the close box";
                c.answer(box);
                EXPECT_FALSE(box->isVisible());
            });
        EXPECT_TRUE(shown);
        EXPECT_EQ(answer, c.expected);
    }
}

} // namespace

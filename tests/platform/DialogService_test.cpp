#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "platform/DialogService.h"
#include "support/Modal.h"
#include "support/ScriptedDialogs.h"

TEST(DialogService, ClassicFiltersBecomeQtFilters)
{
    EXPECT_EQ(DialogService::QtFilters("Ruvanta files (*.rvr)|*.rvr"), QStringList{"Ruvanta files (*.rvr)"});
    EXPECT_EQ(DialogService::QtFilters("Databases|*.rvd;*.mdb|All|*.*"),
              (QStringList{"Databases (*.rvd *.mdb)", "All (*.*)"}));
    EXPECT_TRUE(DialogService::QtFilters("").isEmpty());
}

TEST(DialogService, ScriptedServiceIsInstalledForItsLifetime)
{
    DialogService *before = &DialogService::instance();
    {
        ruvtest::ScriptedDialogs dialogs;
        EXPECT_EQ(&DialogService::instance(), &dialogs);
        dialogs.answerMsgBox(vb::vbYes).answerInput("Hay").answerSave("/tmp/r.rvr").answerOpen("");
        EXPECT_EQ(DialogService::instance().MsgBox("Leave Ruvanta?", vb::vbYesNo + vb::vbQuestion, "Ruvanta"), vb::vbYes);
        EXPECT_EQ(DialogService::instance().InputBox("Name?"), "Hay");
        FileDialogOptions o;
        o.title = "Save";
        const FileDialogResult saved = DialogService::instance().ShowSave(o);
        EXPECT_TRUE(saved.accepted);
        EXPECT_EQ(saved.FileTitle, "r.rvr");
        EXPECT_FALSE(DialogService::instance().ShowOpen(o).accepted);
        EXPECT_EQ(dialogs.calls().size(), 4u);
        EXPECT_EQ(dialogs.calls()[0].buttons, vb::vbYesNo + vb::vbQuestion);
        EXPECT_EQ(dialogs.pendingAnswers(), 0);
    }
    EXPECT_EQ(&DialogService::instance(), before);
}

namespace {

// The width of a title with its window's icon and three title-bar buttons
// beside it, each at least a line high, measured in the box's own font, bold
// as window managers mostly draw titles.
int titleNeed(const QWidget *box, const QString &title)
{
    QFont bold = box->font();
    bold.setBold(true);
    const QFontMetrics fm(bold);
    return fm.horizontalAdvance(title) + 4 * fm.height();
}

// Runs 'show' while a timer measures the box it opens and then cancels it.
void measureBox(const std::function<void()> &show, const std::function<void(QDialog *)> &measure)
{
    bool measured = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || measured)
            return;
        measured = true;
        measure(box);
        box->reject();
    });
    poll.start();
    show();
    EXPECT_TRUE(measured);
}

} // namespace

// Input and message boxes are wide enough for their title beside the frame's
// buttons and, an input box, for its proposed text; never narrower than
// 320 px nor wider than the screen. Their answers stay.
TEST(DialogService, BoxesAreWideEnoughForTheirTitleAndProposedTextWithinTheScreen)
{
    QtDialogService qtBoxes;
    DialogService &qt = qtBoxes;
    const int screen = QApplication::primaryScreen()->availableGeometry().width();
    // The widest a box may need to be and still leave room for its frame.
    const int roomy = screen * 8 / 10;
    struct Case
    {
        const char *what;
        QString title;
        QString proposed;
    };
    const std::vector<Case> cases = {
        {"a long title and a long proposed name", "Sauvegarder sous... (nouveau mélange de fourrages)",
         "50.0% Balles d'avoine + 50.0% Balles de riz, mi-maturité, 2e coupe"},
        {"a short title and name", "Ruvanta", "1"},
        {"a title longer than the screen", QString(400, QLatin1Char('W')), QString(400, QLatin1Char('x'))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString answer = "unset";
        measureBox([&] { answer = qt.InputBox("Nom du nouveau mélange:", c.title, c.proposed, nullptr); },
                   [&](QDialog *box) {
                       auto *edit = box->findChild<QLineEdit *>();
                       ASSERT_NE(edit, nullptr);
                       EXPECT_EQ(edit->text(), c.proposed);
                       EXPECT_GE(box->width(), std::min(roomy, std::max(320, titleNeed(box, c.title))));
                       EXPECT_GE(edit->contentsRect().width(),
                                 std::min(roomy / 2, edit->fontMetrics().horizontalAdvance(c.proposed)));
                       EXPECT_LE(box->width(), screen);
                   });
        EXPECT_EQ(answer, "");  // cancelled

        int code = 0;
        measureBox([&] { code = qt.MsgBox("Sauvegarder les changements?\nessai.rvr", vb::vbYesNoCancel, c.title); },
                   [&](QDialog *box) {
                       EXPECT_GE(box->width(), std::min(roomy, std::max(320, titleNeed(box, c.title))));
                       EXPECT_LE(box->width(), screen);
                   });
        EXPECT_EQ(code, vb::vbCancel);
    }
}

// Escape and the close box answer a box that has a way out: its Cancel, its
// OK where it stands alone, No beside Yes.
TEST(DialogService, EscapeAndTheCloseBoxAnswerWhereABoxHasAWayOut)
{
    const struct
    {
        int buttons;
        int escape;
    } cases[] = {
        {vb::vbOKOnly, vb::vbOK},         {vb::vbOKCancel, vb::vbCancel}, {vb::vbYesNoCancel, vb::vbCancel},
        {vb::vbYesNo, vb::vbNo},          {vb::vbRetryCancel, vb::vbCancel},
    };
    QtDialogService service;
    for (const auto &c : cases) {
        for (const bool byEscape : {true, false}) {
            SCOPED_TRACE(testing::Message() << "buttons " << c.buttons << (byEscape ? ", Escape" : ", close box"));
            int answer = 0;
            EXPECT_TRUE(ruvtest::WhileModal<QMessageBox>([&] { answer = service.MsgBox("Go on?", c.buttons, "Ruvanta", nullptr); },
                                                         [&](QMessageBox *box) {
                                                             if (byEscape)
                                                                 QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
                                                             else
                                                                 EXPECT_TRUE(box->windowHandle()->close());
                                                             EXPECT_FALSE(box->isVisible());
                                                         }));
            EXPECT_EQ(answer, c.escape);
        }
    }
}

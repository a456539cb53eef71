#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "platform/EscapeRelease.h"

namespace {

// A window with two controls and a drop-down list, whose Escape releases
// are counted; and another window beside it (a dialog's place).
class EscapeReleaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        edit = new QLineEdit(window.get());
        layout->addWidget(edit);
        other = new QLineEdit(window.get());
        layout->addWidget(other);
        combo = new QComboBox(window.get());
        combo->addItems({"Hay", "Oats"});
        layout->addWidget(combo);
        new EscapeRelease(window.get(), [this] { ++released; });
        window->show();
        elsewhere = std::make_unique<QLineEdit>();
        elsewhere->show();
    }
    void TearDown() override
    {
        elsewhere.reset();
        window.reset();
    }

    static void press(QWidget *w) { QTest::keyPress(w, Qt::Key_Escape); }
    static void release(QWidget *w) { QTest::keyRelease(w, Qt::Key_Escape); }
    static void send(QWidget *w, QEvent::Type type, bool autoRepeat)
    {
        QKeyEvent e(type, Qt::Key_Escape, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(w, &e);
    }

    std::unique_ptr<QWidget> window;
    QLineEdit *edit = nullptr;
    QLineEdit *other = nullptr;
    QComboBox *combo = nullptr;
    std::unique_ptr<QLineEdit> elsewhere;
    int released = 0;
};

// Counts the Escape releases that reach a control.
class ReleaseSeen : public QObject
{
public:
    explicit ReleaseSeen(QWidget *w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            ++count;
        return false;
    }
};

} // namespace

TEST_F(EscapeReleaseTest, PressAndReleaseInTheWindowCallBackOnceAndTheReleaseGoesNoFurther)
{
    ReleaseSeen seen(edit);
    press(edit);
    EXPECT_EQ(released, 0);  // the press alone does nothing
    release(edit);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(seen.count, 0);
    // Anywhere in the window: the focus may move between press and release,
    // and the window itself counts.
    press(edit);
    release(other);
    EXPECT_EQ(released, 2);
    press(window.get());
    release(window.get());
    EXPECT_EQ(released, 3);
}

TEST_F(EscapeReleaseTest, KeysFromTheWindowSystemCallBack)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    edit->setFocus();
    // Each key reaches the window's QWindow first, then the control with the focus.
    QTest::keyPress(window->windowHandle(), Qt::Key_Escape);
    QTest::keyRelease(window->windowHandle(), Qt::Key_Escape);
    EXPECT_EQ(released, 1);
}

TEST_F(EscapeReleaseTest, AReleaseWhosePressWentElsewhereDoesNothing)
{
    // Released without a press.
    release(edit);
    EXPECT_EQ(released, 0);
    // Pressed in another window (a dialog that Escape closed), released here.
    press(elsewhere.get());
    release(edit);
    EXPECT_EQ(released, 0);
    // Pressed here, released in another window: the press is used up.
    press(edit);
    release(elsewhere.get());
    release(edit);
    EXPECT_EQ(released, 0);
    // A later press here counts again.
    press(edit);
    release(edit);
    EXPECT_EQ(released, 1);
}

TEST_F(EscapeReleaseTest, AutoRepeatCountsForNothing)
{
    send(edit, QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i) {
        send(edit, QEvent::KeyRelease, true);
        send(edit, QEvent::KeyPress, true);
    }
    EXPECT_EQ(released, 0);
    send(edit, QEvent::KeyRelease, false);
    EXPECT_EQ(released, 1);
    // Repeats without a first press here call nothing back.
    send(edit, QEvent::KeyPress, true);
    send(edit, QEvent::KeyRelease, false);
    EXPECT_EQ(released, 1);
}

TEST_F(EscapeReleaseTest, AnEscapeThatClosesADropDownListClosesOnlyTheList)
{
    combo->showPopup();
    QWidget *popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    press(popup->focusWidget() ? popup->focusWidget() : popup);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    release(combo);
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(window->isVisible());

    // The same when the press is given to a control of the window while
    // the list is open.
    combo->showPopup();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    send(combo, QEvent::KeyPress, false);
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
    release(combo);
    EXPECT_EQ(released, 0);
}

TEST_F(EscapeReleaseTest, TheWindowMayCloseAndGoInTheCallBack)
{
    auto *closing = new QWidget;
    closing->setAttribute(Qt::WA_DeleteOnClose);
    auto *box = new QLineEdit(closing);
    int calls = 0;
    new EscapeRelease(closing, [&] {
        ++calls;
        closing->close();
    });
    closing->show();
    QPointer<QWidget> alive(closing);
    press(box);
    release(box);
    EXPECT_EQ(calls, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // Gone with its window: later keys reach no call back.
    press(edit);
    release(edit);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(released, 1);
}

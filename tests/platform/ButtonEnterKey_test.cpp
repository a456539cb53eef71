#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(" | ").toStdString() << ']'; }
QT_END_NAMESPACE

namespace {

// A plain window with a push button and a tool button, and a dialog with a
// text, a memo, a list, a check box, a button that leaves Enter to the
// dialog (as the program's dialogs make theirs) and a default button. Every
// button pressed and every list item activated is recorded.
class EnterKey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        auto *wl = new QVBoxLayout(window.get());
        windowButton = button<QPushButton>(window.get(), wl, "windowButton");
        toolButton = button<QToolButton>(window.get(), wl, "toolButton");
        toolButton->setFocusPolicy(Qt::StrongFocus);

        dialog = std::make_unique<QDialog>();
        auto *dl = new QVBoxLayout(dialog.get());
        edit = new QLineEdit(dialog.get());
        memo = new QPlainTextEdit(dialog.get());
        list = new QListWidget(dialog.get());
        list->addItems({"Hay", "Oats"});
        list->setCurrentRow(0);
        QObject::connect(list, &QListWidget::activated, [this] { events << "activated"; });
        check = new QCheckBox(dialog.get());
        for (QWidget *w : std::initializer_list<QWidget *>{edit, memo, list, check})
            dl->addWidget(w);
        quiet = button<QPushButton>(dialog.get(), dl, "quiet");
        quiet->setAutoDefault(false);
        blend = button<QPushButton>(dialog.get(), dl, "blend");
        blend->setAutoDefault(false);
        blend->setDefault(true);
    }

    template <class B>
    B *button(QWidget *parent, QVBoxLayout *layout, const char *name)
    {
        auto *b = new B(parent);
        b->setObjectName(name);
        b->setText(name);
        layout->addWidget(b);
        QObject::connect(b, &QAbstractButton::clicked, [this, name] { events << name; });
        return b;
    }

    // The control gets the focus in its active window, as a user gives it.
    static void focusOn(QWidget *control)
    {
        QWidget *w = control->window();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<QDialog> dialog;
    QPushButton *windowButton = nullptr;
    QToolButton *toolButton = nullptr;
    QLineEdit *edit = nullptr;
    QPlainTextEdit *memo = nullptr;
    QListWidget *list = nullptr;
    QCheckBox *check = nullptr;
    QPushButton *quiet = nullptr;
    QPushButton *blend = nullptr;
    QStringList events;
};

} // namespace

TEST_F(EnterKey, PressesTheFocusedPushButtonAndLeavesEveryOtherEnterAsItWas)
{
    struct Case
    {
        const char *what;
        QWidget *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int repeats;  // auto-repeated presses after the first, as a key held down gives
        QStringList expected;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const std::vector<Case> cases = {
        {"a window's push button, Enter", windowButton, Qt::Key_Return, none, 0, {"windowButton"}},
        {"a window's push button, keypad Enter", windowButton, Qt::Key_Enter, keypad, 0,
         {"windowButton"}},
        {"a tool button", toolButton, Qt::Key_Return, none, 0, {"toolButton"}},
        {"a dialog's button that leaves Enter to the dialog", quiet, Qt::Key_Return, none, 0,
         {"quiet"}},
        {"the same, keypad Enter", quiet, Qt::Key_Enter, keypad, 0, {"quiet"}},
        {"a key held down presses once", quiet, Qt::Key_Return, none, 3, {"quiet"}},
        {"Ctrl+Enter is no press", quiet, Qt::Key_Return, Qt::ControlModifier, 0, {}},
        {"the default button", blend, Qt::Key_Return, none, 0, {"blend"}},
        // Enter elsewhere keeps its meaning: the dialog's default button, a
        // new line, an activated item.
        {"a text", edit, Qt::Key_Return, none, 0, {"blend"}},
        {"a check box", check, Qt::Key_Enter, keypad, 0, {"blend"}},
        {"a list", list, Qt::Key_Return, none, 0, {"activated", "blend"}},
        {"a memo", memo, Qt::Key_Return, none, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        memo->clear();
        QWidget *control = c.focus;
        focusOn(control);
        QTest::keyPress(control, c.key, c.modifiers);
        for (int i = 0; i < c.repeats; ++i)
            QTest::simulateEvent(control, true, c.key, c.modifiers, QStringLiteral("\r"), true);
        QTest::keyRelease(control, c.key, c.modifiers);
        EXPECT_EQ(events, c.expected);
        if (control == memo)
            EXPECT_EQ(memo->toPlainText(), "\n");
    }
}

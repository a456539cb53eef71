/*
 * Stands in as the dialog service for a test: message and input boxes go on to the Qt
 * implementation while being counted, and a 5 ms timer presses Escape in whichever modal widget is
 * active. The constructor installs the object and keeps the service it replaced, and the
 * destructor puts that one back, so nested instances must end in reverse order. The counters and
 * answers are public, for the test to read after the step.
 */
#include "support/EscapeInDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace ruvtest {

// Installing happens in the member initializer, so m_previous holds whatever service was current
// before this one.
EscapeInDialogs::EscapeInDialogs() : m_previous(DialogService::setInstance(this))
{
    // The timer fires only while an event loop runs, which a modal dialog does while it waits, so
    // a press can land during the blocking calls below.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { pressInDialog(); });
    m_timer.start(5);
}

EscapeInDialogs::~EscapeInDialogs() { DialogService::setInstance(m_previous); }

int EscapeInDialogs::MsgBox(const QString &prompt, int buttons, const QString &title, QWidget *parent)
{
    ++questions;
    // emplace_back returns a reference to the stored element, so the same answer is both recorded
    // and returned.
    return answers.emplace_back(QtDialogService::MsgBox(prompt, buttons, title, parent));
}

int EscapeInDialogs::MsgBoxHelp(const QString &prompt, int buttons, const QString &title, int helpContext,
                                QWidget *parent)
{
    ++questions;
    return answers.emplace_back(QtDialogService::MsgBoxHelp(prompt, buttons, title, helpContext, parent));
}

QString EscapeInDialogs::InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                                  QWidget *parent)
{
    ++inputs;
    return QtDialogService::InputBox(prompt, title, defaultText, parent);
}

void EscapeInDialogs::pressInDialog()
{
    QWidget *d = QApplication::activeModalWidget();
    // Nothing to do between dialogs, or before a dialog has a native window for the key to go to.
    if (!d || !d->isVisible() || !d->windowHandle())
        return;
    QTest::keyPress(d->windowHandle(), Qt::Key_Escape);
    // keyPress is delivered at once, so a dialog that handled Escape is already hidden here; the
    // release is left to the test.
    if (!d->isVisible()) {
        ++closed;
        return;
    }
    // The failure is recorded without stopping the test, and the dialog is then closed by hand so
    // the modal call returns instead of waiting forever.
    ADD_FAILURE() << "Escape left the dialog " << d->metaObject()->className() << " open";
    if (auto *dialog = qobject_cast<QDialog *>(d))
        dialog->reject();
    else
        d->close();
}

} // namespace ruvtest

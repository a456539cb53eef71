#include "platform/ButtonEnterKey.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

void ButtonEnterKey::Install()
{
    static QPointer<ButtonEnterKey> installed;
    if (!qApp || installed)
        return;
    installed = new ButtonEnterKey(qApp);
    qApp->installEventFilter(installed);
}

bool ButtonEnterKey::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Push buttons only: a check box or an option button keeps Enter for its dialog.
    QAbstractButton *button = qobject_cast<QPushButton *>(watched);
    if (!button)
        button = qobject_cast<QToolButton *>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    // As with Space, a key held down presses once; its repeats go nowhere
    // (they would otherwise press the dialog's default button).
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

/*
 * Keeps a window's focus with one of its controls. The focusChanged connection records each
 * focusable control of the window as it takes the focus, and the filter on the window calls
 * Restore when the window is enabled again or takes the focus itself. Restore acts only when the
 * window is enabled and no control holds the focus, and then gives it to the recorded control, or
 * to the first usable control of the tab chain.
 */
#include "platform/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

FocusReturn::FocusReturn(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    // The focus leaves a control without a trace once the window is
    // disabled or takes the focus itself: remember each control as it gets it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now != m_window && now->window() == m_window && now->focusPolicy() != Qt::NoFocus)
            m_last = now;
    });
}

bool FocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window
        && ((event->type() == QEvent::EnabledChange && m_window->isEnabled()) || event->type() == QEvent::FocusIn))
        Restore();
    return false;
}

bool FocusReturn::canTakeFocus(const QWidget *control) const
{
    return control && control != m_window && control->window() == m_window && control->isVisible()
           && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

QWidget *FocusReturn::firstInTabChain() const
{
    for (QWidget *w = m_window->nextInFocusChain(); w && w != m_window; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && canTakeFocus(w))
            return w;
    return nullptr;
}

void FocusReturn::Restore()
{
    if (!m_window->isEnabled())
        return;
    const QWidget *current = m_window->focusWidget();
    if (current && current != m_window)
        return;
    // m_last is a QPointer, so a deleted control reads as null here and canTakeFocus turns it
    // down.
    QWidget *control = canTakeFocus(m_last) ? m_last.data() : firstInTabChain();
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

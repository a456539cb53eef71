#include "platform/EscapeRelease.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

EscapeRelease::EscapeRelease(QWidget *window, std::function<void()> onRelease)
    : QObject(window), m_window(window), m_onRelease(std::move(onRelease))
{
    // The application's filter sees a key before the control it is sent to,
    // whichever control of the window that is.
    qApp->installEventFilter(this);
}

EscapeRelease::~EscapeRelease()
{
    qApp->removeEventFilter(this);
}

bool EscapeRelease::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // A key from the window system first reaches the window's QWindow, then
    // the control with the focus: only the controls count.
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->isAutoRepeat())
        return false;
    // A key that a control leaves travels on to its parents, all in the same
    // window: each stop decides as the first did.
    const bool here = static_cast<QWidget *>(watched)->window() == m_window;
    if (type == QEvent::KeyPress) {
        // A press that closes a pop-up list is the list's.
        m_pressed = here && !QApplication::activePopupWidget();
        return false;
    }
    const bool act = here && m_pressed;
    m_pressed = false;
    if (!act)
        return false;
    // The call back may close the window, and this object with it.
    const std::function<void()> onRelease = m_onRelease;
    onRelease();
    return true;
}

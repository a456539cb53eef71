#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Escape as a window's "close" key, acted on when the key is released: the
// call back comes when Escape is released in the window (any control of
// it, or the window itself) after its press was delivered to that same
// window. So the release of an Escape whose press closed a dialog, a
// message box or a drop-down list (windows of their own) does nothing here,
// even when it reaches this window once the other one has gone; nor does a
// press made while a pop-up list was open. Auto-repeated presses and
// releases count for nothing, and the release that calls back goes no
// further (the window may be closing).
//
// The object watches the application's key events for as long as it lives;
// it belongs to the window it is made for and goes with it.
class EscapeRelease : public QObject
{
public:
    EscapeRelease(QWidget *window, std::function<void()> onRelease);
    ~EscapeRelease() override;
    EscapeRelease(const EscapeRelease &) = delete;
    EscapeRelease &operator=(const EscapeRelease &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void()> m_onRelease;
    // The last Escape press went to this window (and closed no pop-up).
    bool m_pressed = false;
};

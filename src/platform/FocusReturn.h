#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Gives a window's focus back to one of its controls where otherwise no
// control would have it: when the window is enabled again (disabling a
// window takes the focus from its control for good) and when the window
// itself is given the focus. The control that last had the focus gets it
// back; when that one is gone, hidden or disabled, the first control of the
// window's tab chain does. A control that has the focus already keeps it.
//
// The object belongs to the window it is made for and goes with it.
class FocusReturn : public QObject
{
public:
    explicit FocusReturn(QWidget *window);

    // Gives the focus back now, as above.
    void Restore();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool canTakeFocus(const QWidget *control) const;
    QWidget *firstInTabChain() const;

    QWidget *m_window;
    QPointer<QWidget> m_last;
};

#include "platform/WindowFrame.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace WindowFrame {

namespace {
// The frame the window system has given a window; null when it has none yet.
QMargins framed(const QWidget *w)
{
    const QWindow *handle = w->windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}
} // namespace

QRect AvailableArea(const QScreen *screen)
{
    if (!screen && qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QMargins Margins(const QWidget *w)
{
    if (const QMargins own = framed(w); !own.isNull())
        return own;
    // Another plain window, shown and framed (dialogs and tool windows may be
    // framed otherwise).
    for (const QWidget *other : QApplication::topLevelWidgets())
        if (other != w && other->isVisible() && other->windowType() == Qt::Window)
            if (const QMargins m = framed(other); !m.isNull())
                return m;
    return Estimate;
}

} // namespace WindowFrame

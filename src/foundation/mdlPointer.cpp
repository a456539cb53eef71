#include "foundation/mdlPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace mdlPointer {

void Hourglass()
{
    // One pointer shape for the whole program, not a stack of them.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void Default()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool IsHourglass()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

} // namespace mdlPointer

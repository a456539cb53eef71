/*
 * Each call reaches the shared frmProgress window only when the running application is a widget
 * application, which hasWidgets checks by casting the core application instance.
 */
#include "foundation/clsProgress.h"

#include "foundation/frmProgress.h"

#include <QApplication>

namespace {
constexpr qint64 kEventIntervalMs = 15;
}

bool clsProgress::hasWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

clsProgress::~clsProgress()
{
    if (hasWidgets())
        frmProgress::unload();
}

// Reads the window without creating one, so asking Cancel never opens it; with no window the
// answer is false.
bool clsProgress::Cancel() const
{
    const frmProgress *w = frmProgress::existing();
    return w && w->Cancel();
}

void clsProgress::setMax(qint64 lNewValue)
{
    if (hasWidgets())
        frmProgress::instance()->setMax(lNewValue);
}

void clsProgress::setProgressType(const QString &sNewValue)
{
    // Goes to frmProgress's static pending value rather than through instance().
    frmProgress::setPendingProgressType(sNewValue);
}

void clsProgress::Refresh(qint64 lIncrement)
{
    if (hasWidgets())
        frmProgress::instance()->ProgressRefresh(lIncrement);
}

void clsProgress::Wait()
{
    if (hasWidgets())
        frmProgress::instance()->Wait();
}

void clsProgress::ProcessEvents()
{
    if (!hasWidgets())
        return;
    // Example: a call 5 ms after the last run returns at once; the first call, with the timer not
    // yet started, always runs the events.
    if (m_lastEvents.isValid() && m_lastEvents.elapsed() < kEventIntervalMs)
        return;
    QCoreApplication::processEvents();
    m_lastEvents.start();
}

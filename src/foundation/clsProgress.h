#pragma once

#include "foundation/IProgress.h"

#include <QElapsedTimer>

// What a long operation holds to show its progress: every member forwards to
// the program's one progress window (frmProgress), so two wrappers alive at
// once drive the same window. Letting go of a wrapper closes the window.
// Without a widget application (a console tool, a benchmark) it shows nothing
// and is never cancelled.
class clsProgress : public IProgress
{
public:
    clsProgress() = default;
    ~clsProgress() override;
    clsProgress(const clsProgress &) = delete;
    clsProgress &operator=(const clsProgress &) = delete;

    bool Cancel() const override;
    void setMax(qint64 lNewValue) override;
    void setProgressType(const QString &sNewValue) override;
    void Refresh(qint64 lIncrement) override;
    void Wait() override;
    // Lets pending window events run. Events are polled at most every few
    // milliseconds: a click reaches Cancel just as well, and a walk over
    // millions of combinations is not slowed down by an empty event queue.
    void ProcessEvents() override;

private:
    static bool hasWidgets();
    QElapsedTimer m_lastEvents;
};

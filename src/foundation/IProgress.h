#pragma once

#include <QString>
#include <QtGlobal>

// What a long operation needs of a progress display: the kind of work, the
// number of steps, one report per step, a way to let pending window events
// run, and the user's Cancel. The engine and the result writers hold this
// interface, so they run headless in tests and benchmarks; clsProgress is the
// implementation behind the progress window.
class IProgress
{
public:
    virtual ~IProgress() = default;

    virtual void setProgressType(const QString &sNewValue) = 0;
    virtual void setMax(qint64 lNewValue) = 0;
    virtual void Refresh(qint64 lIncrement) = 0;
    virtual void Wait() = 0;
    // Lets pending window events run (so a click on Cancel is seen).
    virtual void ProcessEvents() = 0;
    virtual bool Cancel() const = 0;
};

// Shows nothing and is never cancelled: for callers without a window.
class NullProgress : public IProgress
{
public:
    void setProgressType(const QString &) override {}
    void setMax(qint64) override {}
    void Refresh(qint64) override {}
    void Wait() override {}
    void ProcessEvents() override {}
    bool Cancel() const override { return false; }
};

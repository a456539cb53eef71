#pragma once

#include <QString>
#include <exception>
#include <utility>

#include "platform/Failure.h"

// The one way a trapping operation handles failures of its steps:
//
//   ErrorTrap trap("clsDataProvider", "Connect");
//   bool open = true;               // keeps 'true' on Ignore: the branch runs as if it held
//   if (!trap.step([&] { open = isOpen(); })) return result;   // false = leave now
//
// step() runs one step. When the step throws a Failure (or any std::exception)
// the trap makes it the current failure and asks mdlMain::ReportError:
//   Abort  -> mdlMain::AbortApplication (never returns),
//   Retry  -> runs the step again from its start (as often as asked),
//   Ignore -> returns true: go on with the next step,
//   other  -> returns false: leave the operation at once.
// A step that succeeds returns true. Failures of called code that traps
// nothing are caught here, so the whole call is the failing step.
class ErrorTrap
{
public:
    ErrorTrap(QString module, QString procedure)
        : m_module(std::move(module)), m_procedure(std::move(procedure)) {}

    template <typename F>
    bool step(F &&f)
    {
        for (;;) {
            try {
                std::forward<F>(f)();
                return true;
            } catch (const Failure &e) {
                Failure::setCurrent(e);
            } catch (const std::exception &e) {
                Failure::setCurrent(Failure::from(e));
            }
            switch (answer()) {
            case Retry:
                continue;
            case Ignore:
                m_ignored = true;
                return true;
            default:
                return false;
            }
        }
    }

    // Whether a failure was ignored in any step so far.
    bool ignored() const { return m_ignored; }
    const QString &module() const { return m_module; }
    const QString &procedure() const { return m_procedure; }

    static constexpr int Abort = 3;
    static constexpr int Retry = 4;
    static constexpr int Ignore = 5;

private:
    // Asks the reporter; aborts on Abort. Returns the answer otherwise.
    int answer() const;

    QString m_module;
    QString m_procedure;
    bool m_ignored = false;
};

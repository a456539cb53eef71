#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// What start-up and the options dialog need of the main window, kept apart
// from the main window's own code so the foundation builds without it.
//
// The main window is any QWidget that offers, as Q_INVOKABLE methods or slots:
//   void Display();                                   // build and show, without waiting
//   void HandleRefreshOptions(const QString &action); // one options change
// and a QString property "Tag" (set to "UnloadFromAbort" by the abort routine).
// Its objectName is "frmMain".
namespace MainWindowHooks {

using Factory = std::function<QWidget *()>;

// The main window start-up creates; without one, a plain main window.
void SetMainWindowFactory(Factory factory);
QWidget *CreateMainWindow();

// The main window's Display. Throws Failure when the window offers none.
void Display(QWidget *mainWindow);

// Sends one options action to a caller window. Throws Failure when the caller
// offers no HandleRefreshOptions.
void SendRefreshOptions(QObject *caller, const QString &sOptionRefreshType);

} // namespace MainWindowHooks

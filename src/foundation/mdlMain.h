#pragma once

#include <QString>
#include <functional>

class QApplication;
class QWidget;

// Start-up sequence, error reporter and abort routine.
namespace mdlMain {

// Runs the program: returns the process exit code.
int Main(QApplication &app);

// Answers of the error reporter.
inline constexpr int vbAbort = 3;
inline constexpr int vbRetry = 4;
inline constexpr int vbIgnore = 5;

// The tag the abort routine puts on the main window before closing it, as the
// dynamic property "Tag" of the window whose objectName is "frmMain"; its
// close handler then asks none of its questions.
inline constexpr const char *TagProperty = "Tag";
inline constexpr const char *UnloadFromAbort = "UnloadFromAbort";

// Shows the current failure (Failure::current()) in the box titled "Erreur"
// with Abort, Retry and Ignore, and returns the answer: 3, 4 or 5.
int ReportError(const QString &module, const QString &procedure);

// The five-line text of the reporter's box for the current failure.
QString ErrorText(const QString &module, const QString &procedure);

// Closes every top-level window (the main window "frmMain" last, tagged
// "UnloadFromAbort"), resets the pointer and ends the process.
[[noreturn]] void AbortApplication();

// Replaces the last step of AbortApplication (ending the process). Tests
// install a hook that throws something that is not a std::exception, so the
// abort leaves every trap; pass nullptr to restore the real end.
using ExitHook = std::function<void()>;
void setExitHook(ExitHook hook);

// ---- Start-up (mdlMainStartup.cpp) ----

// True when no other instance of the program runs (this process then holds
// the single-instance lock); false, after the warning box, when one does.
bool NoPreviousInstance();
// Where the single-instance lock lives (the user's runtime folder, else the
// data folder).
QString InstanceLockPath();
// Lets go of the single-instance lock (at exit; tests).
void ReleaseInstanceLock();
// The running version, major.minor.revision.
QString VersionText();
// The start-up sequence up to the shown main window, with 'appFolder' as the
// application folder; ends the program through AbortApplication on a second
// instance or a cancelled database choice.
void StartUp(const QString &appFolder);
// The main window StartUp opened (null before, or once it is gone).
QWidget *StartedMainWindow();
// Windows laid out for a narrow design font make room for the application's
// font, and greyed texts stay readable: once, before the first window.
void UseDesktopLook();
// Qt's own texts (standard buttons, file dialog) in the program's language, a
// clsGlobal.Language value: at start-up and after each change of language.
void UseLanguageForQt(const QString &language);

} // namespace mdlMain

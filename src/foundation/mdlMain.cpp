/*
 * Builds the error report for the current Failure and offers Abort, Retry and Ignore. It also ends
 * the process. AbortApplication closes the other top-level windows first and the tagged main
 * window last. It then clears the override cursors, flushes the settings files and runs the exit
 * hook, a function-local static set by setExitHook, before _Exit.
 */
#include "foundation/mdlMain.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>
#include <cstdlib>

#include "foundation/mdlRegistry.h"
#include "platform/DialogService.h"
#include "platform/Failure.h"

namespace mdlMain {

namespace {
ExitHook &exitHook()
{
    static ExitHook hook;
    return hook;
}
} // namespace

QString ErrorText(const QString &module, const QString &procedure)
{
    const Failure &f = Failure::current();
    const QString crlf = QStringLiteral("\r\n");
    // Five lines (source, module, procedure, description, number), each ending in CRLF, with
    // French labels.
    return QStringLiteral("Source: ") + f.source + crlf + QStringLiteral("Module: ") + module + crlf +
           QStringLiteral("Proc\u00e9dure: ") + procedure + crlf + QStringLiteral("Description: ") + f.description +
           crlf + QStringLiteral("Num\u00e9ro: ") + QString::number(f.number) + crlf;
}

int ReportError(const QString &module, const QString &procedure)
{
    // Always French, whatever the language setting; Abort is the default button.
    return DialogService::instance().MsgBox(ErrorText(module, procedure), vb::vbAbortRetryIgnore,
                                            QStringLiteral("Erreur"));
}

void setExitHook(ExitHook hook) { exitHook() = std::move(hook); }

void AbortApplication()
{
    // Every step carries on past a failure: nothing may stop the abort.
    QList<QPointer<QWidget>> others;
    QPointer<QWidget> mainWindow;
    // The main window is set apart so that it closes last, after it has been tagged.
    try {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmMain"))
                mainWindow = w;
            else
                others.append(w);
        }
    } catch (...) {
    }
    // Closing one window can delete another; the QPointer then reads null and that window is
    // skipped.
    for (const QPointer<QWidget> &w : others) {
        try {
            if (w)
                w->close();
        } catch (...) {
        }
    }
    try {
        if (mainWindow) {
            mainWindow->setProperty(TagProperty, QString::fromLatin1(UnloadFromAbort));
            mainWindow->close();
        }
    } catch (...) {
    }
    try {
        // Override cursors stack, so the loop pops them until none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    } catch (...) {
    }
    try {
        mdlRegistry::Flush();  // the process ends without running any destructor
    } catch (...) {
    }
    // A hook that returns still falls through to _Exit.
    if (exitHook()) {
        exitHook()();
    }
    // _Exit runs no static destructors or atexit handlers, which is why settings are flushed
    // explicitly beforehand.
    std::_Exit(0);
}

} // namespace mdlMain

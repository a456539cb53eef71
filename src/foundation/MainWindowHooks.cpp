/*
 * Keeps the registered main-window factory in a function-local static. It calls the window's
 * Display and HandleRefreshOptions by name through Qt's meta-object system, so the foundation
 * needs none of the main window's code. A null object, or one lacking the method, becomes a thrown
 * Failure naming the object's class.
 */
#include "foundation/MainWindowHooks.h"

#include <QMetaObject>
#include <QWidget>

#include "foundation/PlainMainWindow.h"
#include "platform/Failure.h"

namespace MainWindowHooks {

namespace {

Factory &factory()
{
    static Factory f;
    return f;
}

[[noreturn]] void missingMember(const QObject *target, const char *member)
{
    Failure f;
    f.number = 438; // object doesn't support this property or method
    f.description = QStringLiteral("%1 offers no %2")
                        .arg(target ? QString::fromLatin1(target->metaObject()->className())
                                    : QStringLiteral("(no window)"),
                             QString::fromLatin1(member));
    f.source = QStringLiteral("Ruvanta");
    throw f;
}

} // namespace

void SetMainWindowFactory(Factory f) { factory() = std::move(f); }

QWidget *CreateMainWindow()
{
    // An empty factory, never set or set to an empty function, falls back to the plain window.
    if (factory())
        return factory()();
    return new PlainMainWindow;
}

void Display(QWidget *mainWindow)
{
    // invokeMethod returns false when the object offers no invokable member of that name and
    // signature; the direct connection runs the method at once in the calling thread.
    if (!mainWindow
        || !QMetaObject::invokeMethod(mainWindow, "Display", Qt::DirectConnection))
        missingMember(mainWindow, "Display");
}

void SendRefreshOptions(QObject *caller, const QString &sOptionRefreshType)
{
    if (!caller
        || !QMetaObject::invokeMethod(caller, "HandleRefreshOptions", Qt::DirectConnection,
                                      Q_ARG(QString, sOptionRefreshType)))
        missingMember(caller, "HandleRefreshOptions");
}

} // namespace MainWindowHooks

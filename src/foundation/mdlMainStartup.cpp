// The start-up sequence of mdlMain and its single-instance guard.
#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "foundation/ErrorTrap.h"
#include "foundation/MainWindowHooks.h"
#include "foundation/clsGlobal.h"
#include "foundation/frmSplashSheep.h"
#include "foundation/mdlDatabase.h"
#include "foundation/mdlHelp.h"
#include "foundation/mdlMain.h"
#include "foundation/mdlPointer.h"
#include "platform/DialogService.h"
#include "platform/Failure.h"
#include "platform/QtTranslations.h"
#include "platform/ReadableColors.h"
#include "platform/Twips.h"

namespace mdlMain {

namespace {

std::unique_ptr<QLockFile> &instanceLock()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}

QPointer<QWidget> &startedMainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

// Takes the single-instance lock; true when this process holds it. A lock
// left by a process that no longer runs is stale and taken over.
bool acquireInstanceLock()
{
    std::unique_ptr<QLockFile> &lock = instanceLock();
    if (lock && lock->isLocked())
        return true;
    const QString path = InstanceLockPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto candidate = std::make_unique<QLockFile>(path);
    candidate->setStaleLockTime(0); // stale only when its process is gone, never by age
    if (candidate->tryLock(0)) {
        lock = std::move(candidate);
        return true;
    }
    if (candidate->error() == QLockFile::LockFailedError)
        return false;
    throw Failure(75, QStringLiteral("Path/File access error: ") + QDir::toNativeSeparators(path));
}

} // namespace

QString InstanceLockPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder + QStringLiteral("/Ruvanta.lock");
}

void ReleaseInstanceLock() { instanceLock().reset(); }

QString VersionText()
{
    return QStringLiteral("%1.%2.%3").arg(RUVANTA_VERSION_MAJOR).arg(RUVANTA_VERSION_MINOR).arg(RUVANTA_VERSION_PATCH);
}

bool NoPreviousInstance()
{
    ErrorTrap trap("mdlMain", "NoPreviousInstance");
    bool noneRunning = true; // on Ignore the test counts as held
    if (!trap.step([&] { noneRunning = acquireInstanceLock(); }))
        return false;
    if (noneRunning)
        return true;

    trap.step([&] {
        clsGlobal global;
        const QString language = global.Language();
        QString message;
        if (language == QLatin1String("French"))
            message = global.AppName() + QStringLiteral(" est déjà lancé sur votre ordinateur.");
        else if (language == QLatin1String("English"))
            message = global.AppName() + QStringLiteral(" is already launched on your computer.");
        DialogService::instance().MsgBox(message, vb::vbOKOnly + vb::vbExclamation, global.AppName());
    });
    return false;
}

QWidget *StartedMainWindow() { return startedMainWindow(); }

void UseDesktopLook()
{
    Twips::SetLayoutFont(QApplication::font());
    QPalette palette = QApplication::palette();
    ReadableColors::MakeDisabledTextsReadable(palette);
    QApplication::setPalette(palette);
}

void UseLanguageForQt(const QString &language)
{
    struct Row
    {
        const char *language;
        const char *code;
    };
    static const Row kCodes[] = {{"French", "fr"}, {"English", "en"}};
    QString code;
    for (const Row &r : kCodes)
        if (language == QLatin1String(r.language))
            code = QString::fromLatin1(r.code);
    // Without Qt's translation its texts stay English: nothing to report.
    QtTranslations::Use(code);
}

void StartUp(const QString &appFolder)
{
    ErrorTrap trap("mdlMain", "Main");

    // 1. Refuse to run beside another instance.
    bool noPrevious = true;
    if (!trap.step([&] { noPrevious = NoPreviousInstance(); }))
        return;
    if (!noPrevious)
        AbortApplication();

    // 2.-6. Record the environment before anything reads it.
    std::unique_ptr<clsGlobal> global;
    if (!trap.step([&] { global = std::make_unique<clsGlobal>(); }))
        return;
    if (!trap.step([&] { global->setAppPath(appFolder); }))
        return;
    if (!trap.step([&] { global->setCurrentVersion(VersionText()); }))
        return;
    if (!trap.step([&] { mdlHelp::SetHelpFile(global->HelpFile()); }))
        return;
    if (!trap.step([&] { global->setCurrentReqSys(QStringLiteral("NRC")); }))
        return;
    if (!trap.step([&] { UseLanguageForQt(global->Language()); }))
        return;

    // 7. The splash stays open while the database is chosen.
    if (!trap.step([&] {
            frmSplashSheep::Instance()->Display();
            QCoreApplication::processEvents();
        }))
        return;
    if (!trap.step([&] { mdlPointer::Hourglass(); }))
        return;

    // 9. A cancelled choice ends the program (so does Ignore on a failing choice).
    qint16 code = mdlDatabase::Cancelled;
    if (!trap.step([&] { code = mdlDatabase::SelectDatabase(); }))
        return;
    if (code == mdlDatabase::Cancelled)
        AbortApplication();

    if (!trap.step([&] {
            if (frmSplashSheep *splash = frmSplashSheep::Current())
                splash->repaint();
            QCoreApplication::processEvents();
        }))
        return;

    // 11. The main window, then the splash goes.
    if (!trap.step([&] {
            QWidget *window = MainWindowHooks::CreateMainWindow();
            startedMainWindow() = window;
            MainWindowHooks::Display(window);
        }))
        return;
    if (!trap.step([&] { mdlPointer::Default(); }))
        return;
    trap.step([&] {
        if (frmSplashSheep *splash = frmSplashSheep::Current())
            splash->Form_Unload();
    });
}

int Main(QApplication &app)
{
    QCoreApplication::setOrganizationName("Tarnholm");
    QCoreApplication::setApplicationName("Ruvanta");
    QSettings::setDefaultFormat(QSettings::IniFormat);
    UseDesktopLook();
    StartUp(QCoreApplication::applicationDirPath());
    // Without a main window (a failure the user left) there is nothing to run.
    if (!StartedMainWindow())
        return 0;
    const int code = app.exec();
    ReleaseInstanceLock();
    return code;
}

} // namespace mdlMain

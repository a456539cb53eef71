/*
 * Points the process's home and XDG folders into one test root, names the application for
 * QSettings, and finds the built application and the test sources through compile-time paths.
 * setUp has to run before anything reads those environment variables, and initApplication before
 * settings are used.
 */
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <stdexcept>

namespace ruvtest {

namespace {
QString g_root;
}

void TestEnv::setUp(const QString &root)
{
    g_root = root;
    const QStringList sub = {"home", "config", "data", "cache", "runtime"};
    for (const QString &s : sub)
        QDir(root).mkpath(s);
    // The runtime folder is restricted to its owner, as Qt expects of XDG_RUNTIME_DIR, and Qt
    // warns otherwise.
    QFile::setPermissions(root + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CACHE_HOME", (root + "/cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + "/runtime").toUtf8());
    // A platform already chosen in the environment is kept; otherwise the offscreen one, which
    // needs no display, is used.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void TestEnv::initApplication()
{
    QCoreApplication::setOrganizationName("Tarnholm");
    QCoreApplication::setApplicationName("Ruvanta");
    QSettings::setDefaultFormat(QSettings::IniFormat);
}

QString TestEnv::root() { return g_root; }

QString TestEnv::appDir() { return QStringLiteral(RUVANTA_TEST_APP_DIR); }

QByteArray TestEnv::fixture(const QString &relative)
{
    // Paths are relative to the test sources; a file that cannot be opened throws instead of
    // giving empty bytes.
    QFile f(QStringLiteral(RUVANTA_TEST_SOURCE_DIR "/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("fixture missing: " + f.fileName() + ": " + f.errorString()).toStdString());
    return f.readAll();
}

void TestEnv::clearSettings()
{
    // Uses the same organization and application names and INI format as initApplication, so this
    // reaches the program's user settings file, and sync writes the emptied file to disk.
    QSettings s(QSettings::IniFormat, QSettings::UserScope, "Tarnholm", "Ruvanta");
    s.clear();
    s.sync();
}

} // namespace ruvtest

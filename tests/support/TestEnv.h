#pragma once

#include <QByteArray>
#include <QString>

namespace ruvtest {

// Isolates a test program: a temporary home with its own config, data and
// runtime folders, the offscreen platform, and the application's names.
class TestEnv
{
public:
    // Before the QApplication exists: points HOME and the XDG folders at root.
    static void setUp(const QString &root);
    // After the QApplication exists: organisation and application names.
    static void initApplication();
    // The temporary home of this test program.
    static QString root();
    // The application folder of the build (DB/, Rpts/, Help/ beside the executable).
    static QString appDir();
    // The bytes of a fixture file kept with the tests ('relative' to tests/,
    // such as "main_window/fixtures/x.rvr"). Throws std::runtime_error, failing
    // the test, when the file is not there.
    static QByteArray fixture(const QString &relative);
    // Removes every stored setting, so a test starts from a fresh registry.
    static void clearSettings();
};

} // namespace ruvtest

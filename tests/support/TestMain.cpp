// Test main: every test program runs against its own temporary home, so no
// test ever reads or writes the user's real settings, databases or rations.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProgramParts.h"
#include "platform/ButtonEnterKey.h"
#include "support/TestEnv.h"

int main(int argc, char **argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    ruvtest::TestEnv::setUp(home.path());
    QApplication app(argc, argv);
    ruvtest::TestEnv::initApplication();
    RegisterProgramParts();
    // Enter presses a focused button in every window, as at start-up.
    ButtonEnterKey::Install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

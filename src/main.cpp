#include <QApplication>

#include "ProgramParts.h"
#include "foundation/MainWindowHooks.h"
#include "foundation/mdlMain.h"
#include "main_window/frmMain.h"
#include "platform/ButtonEnterKey.h"
#include "platform/MemoryTuning.h"

int main(int argc, char **argv)
{
    MemoryTuning::KeepFreedMemory();
    QApplication app(argc, argv);
    RegisterProgramParts();
    // Enter presses a focused push button in every window.
    ButtonEnterKey::Install();
    // The main window start-up shows once the feed database is chosen.
    MainWindowHooks::SetMainWindowFactory([] { return new frmMain; });
    return mdlMain::Main(app);
}

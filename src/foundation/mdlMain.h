#pragma once

class QApplication;

// Start-up sequence, error reporter and abort routine.
namespace mdlMain {

// Runs the program: returns the process exit code.
int Main(QApplication &app);

} // namespace mdlMain

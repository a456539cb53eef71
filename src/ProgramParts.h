#pragma once

// The program's composition root: registers the real panels and launchers
// with the panel factory, so the subsystems that use them never include the
// subsystems above them. Called once at start-up (and by the test main, so
// tests build windows with the real panels unless they install doubles).
void RegisterProgramParts();

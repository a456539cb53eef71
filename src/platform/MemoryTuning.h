#pragma once

namespace MemoryTuning {

// Lets the heap keep the memory that a large set of results gives back, for
// the next one, instead of returning it to the system at once and having it
// faulted in again page by page (slow, in virtual machines above all); large
// blocks come from the heap as well. Called once at start-up, before the
// first allocation of any size matters.
void KeepFreedMemory();

} // namespace MemoryTuning

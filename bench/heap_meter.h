#pragma once

// The bench program's count of heap bytes in use, kept by its own global operator new and delete, so a
// benchmark can report the peak a piece of work reaches above where it started.

#include <cstddef>

namespace solvane::bench {

// Starts a measurement: the peak is reset to the bytes in use now.
void ResetHeapPeak();
// The most bytes in use since the last reset, less those in use at the reset.
std::size_t HeapPeakSinceReset();

}  // namespace solvane::bench

#pragma once

namespace solvane::win32::testing {

// A real access violation: the pointer is read at run time, so the compiler can assume nothing of it.
inline void WriteThroughNull() {
  static int* volatile pNowhere = nullptr;
  *pNowhere = 1;
}

}  // namespace solvane::win32::testing

#pragma once

#include "win32/windows_api.h"

namespace solvane::win32 {

// What the Win32 UI shares with the windows it shows: the module whose resources they use (bitmaps,
// icons, cursors) and the wait cursor's nesting.
struct SUiContext {
  HINSTANCE hResources = nullptr;
  int nWaitCursorCount = 0;
};

}  // namespace solvane::win32

#pragma once

namespace solvane::cli {

// Ctrl-C while a run is under way: the first press is noted for the UI loop to act on (it presses
// Stop or Cancel); a second press ends the process as Ctrl-C always does. The handler is installed
// for the scope's life.
class CInterruptScope {
 public:
  CInterruptScope();
  ~CInterruptScope();
  CInterruptScope(const CInterruptScope&) = delete;
  CInterruptScope& operator=(const CInterruptScope&) = delete;

  // True once after each press that has not been taken yet.
  static bool TakePress();
  // True while a press waits to be taken; it is left for the UI loop.
  static bool Pressed();
};

}  // namespace solvane::cli

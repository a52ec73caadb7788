#pragma once

#include <utility>

namespace solvane {

// Runs one host event's handler. Nothing may leave it: the host that raised the event cannot take an
// exception, and an event has no result to report a failure with, so whatever the handler raised ends
// there.
template <class Handler>
void RunEventHandler(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
  }
}

}  // namespace solvane

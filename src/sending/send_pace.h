#pragma once

#include <chrono>

#include "settings/options.h"

namespace solvane {

// The send window's tick period: the delay when the options delay sending, else 1 ms. The delay is
// counted in 64 bits, so no delay, typed or read from the options file, can wrap into a shorter period;
// the ui port keeps it within what a timer accepts.
constexpr std::chrono::milliseconds SendTimerPeriod(const SOptions& options) {
  if (!options.DelaysSending()) return std::chrono::milliseconds{1};
  return std::chrono::seconds{options.delaySeconds};
}

}  // namespace solvane

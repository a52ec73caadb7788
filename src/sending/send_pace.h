#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace solvane {

// The longest period a window timer accepts (USER_TIMER_MAXIMUM on Windows).
inline constexpr std::chrono::milliseconds kTimerMaximum{0x7FFFFFFF};

// The send window's tick period: the delay in seconds times 1000 ms when it is 1 or more, else 1 ms.
// The product is formed in 64 bits and capped at the timer maximum, so no delay, typed or read from the
// options file, can wrap into a shorter period.
constexpr std::chrono::milliseconds SendTimerPeriod(std::int32_t delaySeconds) {
  if (delaySeconds < 1) return std::chrono::milliseconds{1};
  return std::min(std::chrono::milliseconds{std::int64_t{delaySeconds} * 1000}, kTimerMaximum);
}

}  // namespace solvane

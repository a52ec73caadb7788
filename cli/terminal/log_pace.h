#pragma once

#include <chrono>
#include <cstdint>

namespace solvane::cli {

// When a log (standard error that is no terminal) gets its next progress line: once the run has gone at
// least 1% further and 10 s have passed since the last one, whichever comes later. A log of a long run
// gets a line it can be followed by, and neither a short run nor a fast one fills it with them.
class CLogPace {
 public:
  using Clock = std::chrono::steady_clock;

  static constexpr std::chrono::seconds kPeriod{10};

  explicit CLogPace(Clock::time_point started) : m_last(started) {}

  // Whether a line is due now, nSent of nTotal copies having been sent; a due line counts as printed.
  bool Due(Clock::time_point now, std::uint32_t nSent, std::uint32_t nTotal);

 private:
  Clock::time_point m_last;
  std::uint32_t m_nSentAtLast = 0;
};

}  // namespace solvane::cli

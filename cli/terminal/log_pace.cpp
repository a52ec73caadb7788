/*
 * Measures time and copies from the last line that was due.
 */
#include "cli/terminal/log_pace.h"

namespace solvane::cli {

// With 250 copies in all, three new ones are needed, since 2 * 100 is below 250.
bool CLogPace::Due(Clock::time_point now, std::uint32_t nSent, std::uint32_t nTotal) {
  // In whole numbers: (nSent - m_nSentAtLast) / nTotal >= 1 / 100.
  const bool bOnePercentOn = nSent > m_nSentAtLast && (std::uint64_t{nSent} - m_nSentAtLast) * 100 >= nTotal;
  if (!bOnePercentOn || now - m_last < kPeriod) return false;
  m_last = now;
  m_nSentAtLast = nSent;
  return true;
}

}  // namespace solvane::cli

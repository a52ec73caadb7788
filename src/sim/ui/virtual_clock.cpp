/*
 * Keeps a virtual time and an unsorted list of periodic timers, searched in full whenever the
 * earliest is wanted. Each timer stores an absolute due time, so moving time on can leave it
 * overdue until FireNext takes it. Nothing here locks, so calls from several threads must be
 * serialised by the caller.
 */
#include "sim/ui/virtual_clock.h"

#include <algorithm>

namespace solvane::sim {

namespace {

// The timer that comes due first: the earliest, ties by the order of setting.
template <class Timers>
auto Earliest(Timers& timers) {
  return std::min_element(timers.begin(), timers.end(), [](const auto& a, const auto& b) {
    return a.due != b.due ? a.due < b.due : a.nSequence < b.nSequence;
  });
}

}  // namespace

void CVirtualClock::AdvanceTo(Duration time) { m_now = std::max(m_now, time); }

void CVirtualClock::AdvanceBy(Duration duration) { AdvanceTo(m_now + duration); }

void CVirtualClock::SetTimer(int window, unsigned id, Duration period) {
  KillTimer(window, id);
  // With a period of zero, FireNext could return the same timer again and again without time
  // moving.
  const Duration tick = std::max(period, Duration(1));
  m_arrTimers.push_back(STimer{window, id, tick, m_now + tick, m_nNextSequence++});
}

void CVirtualClock::KillTimer(int window, unsigned id) {
  std::erase_if(m_arrTimers, [&](const STimer& timer) { return timer.nWindow == window && timer.dwId == id; });
}

void CVirtualClock::KillTimers(int window) {
  std::erase_if(m_arrTimers, [&](const STimer& timer) { return timer.nWindow == window; });
}

bool CVirtualClock::HasTimers(int window) const {
  return std::any_of(m_arrTimers.begin(), m_arrTimers.end(),
                     [&](const STimer& timer) { return timer.nWindow == window; });
}

std::optional<CVirtualClock::Duration> CVirtualClock::NextDue() const {
  const auto it = Earliest(m_arrTimers);
  return it == m_arrTimers.end() ? std::nullopt : std::optional(it->due);
}

std::optional<SDueTimer> CVirtualClock::FireNext() {
  const auto it = Earliest(m_arrTimers);
  if (it == m_arrTimers.end()) {
    return std::nullopt;
  }
  AdvanceTo(it->due);
  // Counted from now, so missed ticks are not made up: with period 10, due 10 and time already 35,
  // the next is due at 45.
  it->due = m_now + it->period;
  return SDueTimer{it->nWindow, it->dwId};
}

}  // namespace solvane::sim

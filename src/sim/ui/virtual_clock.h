#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace solvane::sim {

// A timer that has come due: which window's timer, by its id.
struct SDueTimer {
  int window;
  unsigned id;
};

// Time that moves only when told, and the periodic timers of the headless windows. Timers come due in a
// fixed order: the earliest first, ties by the order in which they were set.
class CVirtualClock {
 public:
  using Duration = std::chrono::milliseconds;

  Duration Now() const { return m_now; }
  // Moves time on without firing any timer; it never goes back.
  void AdvanceTo(Duration time);
  void AdvanceBy(Duration duration);

  // Starts a timer, or restarts it with a new period; periods below 1 ms tick every millisecond.
  void SetTimer(int window, unsigned id, Duration period);
  void KillTimer(int window, unsigned id);
  void KillTimers(int window);
  bool HasTimers(int window) const;

  std::optional<Duration> NextDue() const;
  // Moves time to the next due timer (if it is not overdue already), schedules its next tick one period
  // after now, and says which it was; nothing when no timer runs.
  std::optional<SDueTimer> FireNext();

 private:
  struct STimer {
    int nWindow;
    unsigned dwId;
    Duration period;
    Duration due;
    std::uint64_t nSequence;
  };

  Duration m_now{0};
  std::vector<STimer> m_arrTimers;
  std::uint64_t m_nNextSequence = 0;
};

}  // namespace solvane::sim

/*
 * Drives a clock that moves only when told, firing timers in order of due time and rearming each
 * after its tick.
 */
#include "sim/ui/virtual_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace solvane::sim {
namespace {

using namespace std::chrono_literals;

// "window:id@ms" for each of the next `count` ticks.
std::vector<std::string> Fire(CVirtualClock& clock, int count) {
  std::vector<std::string> ticks;
  for (int i = 0; i < count; ++i) {
    const auto due = clock.FireNext();
    // No timer is left, so the result may be shorter than count.
    if (!due) {
      break;
    }
    ticks.push_back(std::to_string(due->window) + ":" + std::to_string(due->id) + "@" +
                    std::to_string(clock.Now().count()));
  }
  return ticks;
}

TEST(VirtualClockTest, EarliestFirstTiesByTheOrderOfSetting) {
  CVirtualClock clock;
  clock.SetTimer(2, 1, 300ms);
  clock.SetTimer(1, 1, 200ms);
  // Both are due at 600, being 3 x 200 and 2 x 300; window 2 wins because its timer was set first.
  EXPECT_EQ(Fire(clock, 5), (std::vector<std::string>{"1:1@200", "2:1@300", "1:1@400", "2:1@600", "1:1@600"}));
}

TEST(VirtualClockTest, OverdueTimerTicksOnceThenKeepsItsPeriodFromNow) {
  CVirtualClock clock;
  clock.SetTimer(1, 7, 500ms);
  clock.AdvanceBy(2000ms);
  // The ticks missed up to 2000 shrink to one, and the next follows at 2000 + 500.
  EXPECT_EQ(Fire(clock, 2), (std::vector<std::string>{"1:7@2000", "1:7@2500"}));
}

TEST(VirtualClockTest, RestartingAndKillingTimers) {
  CVirtualClock clock;
  clock.SetTimer(1, 1, 0ms);  // ticks every millisecond
  clock.SetTimer(1, 2, 100ms);
  clock.SetTimer(2, 1, 50ms);
  EXPECT_EQ(Fire(clock, 1), (std::vector<std::string>{"1:1@1"}));
  // Now is 1, so this timer moves to 1001, beyond the ticks checked next.
  clock.SetTimer(1, 1, 1000ms);  // restarted from now
  clock.KillTimer(2, 1);
  EXPECT_EQ(Fire(clock, 2), (std::vector<std::string>{"1:2@100", "1:2@200"}));
  clock.KillTimers(1);
  EXPECT_FALSE(clock.HasTimers(1));
  EXPECT_FALSE(clock.NextDue());
  clock.AdvanceTo(10ms);  // time never goes back
  EXPECT_EQ(clock.Now(), 200ms);
}

}  // namespace
}  // namespace solvane::sim

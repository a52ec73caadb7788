#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "state/recipient_list.h"
#include "ui/dialog.h"

namespace solvane {

namespace ui {
class Ui;
}

// What a gathering worker has come to; the values are the ones the worker publishes.
enum class GatherResult : std::int32_t { kWorking = 0, kCompleted = 1, kFailed = -1 };

inline constexpr std::u16string_view kNoMemoryMessage = u"Failed to alloc memory! There is not enough memory.";

// What one gathering worker shares with its window. Both hold it, so the worker never writes into the
// window or the add-in state: its records stay here until the window, having seen the worker complete,
// moves them onto the recipient list; records of a stopped worker die with it.
struct SGatherJob {
  // Set by Cancel. The worker checks it between units of work and before every write, and ends at once.
  std::atomic<bool> m_bStop{false};
  // The worker's last write, made with release semantics, so whoever reads it with acquire semantics
  // also sees m_records.
  std::atomic<GatherResult> m_result{GatherResult::kWorking};
  CRecipientList m_records;
  // The window's progress bar; updates never wait for the window.
  std::shared_ptr<ui::ProgressPoster> m_spProgress;

  bool Stopped() const { return m_bStop.load(std::memory_order_acquire); }
  GatherResult Result() const { return m_result.load(std::memory_order_acquire); }

  void PostRange(int low, int high);
  void PostPosition(int position);

  // Runs the work on the worker's thread, then publishes its outcome: completion when it returns an
  // empty text, else a failure, whose message is first shown in a box of the worker's
  // own, with no owner window. Running short of memory anywhere in the work is such a failure. A
  // stopped worker publishes nothing.
  void Run(ui::Ui& ui, const std::function<std::u16string_view()>& work);
};

}  // namespace solvane

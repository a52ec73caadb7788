/*
 * Passes a worker's progress and outcome to its window, turning both a returned message and a
 * std::bad_alloc into one failure path.
 */
#include "sending/gather_job.h"

#include <new>

#include "ui/message_box.h"
#include "ui/ui.h"

namespace solvane {

void SGatherJob::PostRange(int low, int high) {
  if (!Stopped() && m_spProgress) m_spProgress->PostRange(low, high);
}

void SGatherJob::PostPosition(int position) {
  if (!Stopped() && m_spProgress) m_spProgress->PostPosition(position);
}

void SGatherJob::Run(ui::Ui& ui, const std::function<std::u16string_view()>& work) {
  std::u16string_view failure;
  try {
    failure = work();
  } catch (const std::bad_alloc&) {
    failure = kNoMemoryMessage;
  }
  // A stop seen here leaves the result at kWorking and shows no message, even if the work failed.
  if (Stopped()) return;
  if (failure.empty()) {
    m_result.store(GatherResult::kCompleted, std::memory_order_release);
    return;
  }
  // The result stays kWorking until Tell returns.
  ui::Tell(ui, ui::kNoOwner, failure, ui::MessageIcon::kError);
  m_result.store(GatherResult::kFailed, std::memory_order_release);
}

}  // namespace solvane

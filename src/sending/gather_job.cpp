#include "sending/gather_job.h"

#include "ui/ui.h"

namespace solvane {

void SGatherJob::PostRange(int low, int high) {
  if (!Stopped() && m_spProgress) m_spProgress->PostRange(low, high);
}

void SGatherJob::PostPosition(int position) {
  if (!Stopped() && m_spProgress) m_spProgress->PostPosition(position);
}

void SGatherJob::Fail(ui::Ui& ui, std::u16string_view message) {
  if (Stopped()) return;
  ui.ShowMessageBox({message, u"Solvane", ui::MessageIcon::kError, ui::MessageButtons::kOk}, ui::kNoOwner);
  m_nResult.store(-1, std::memory_order_release);
}

void SGatherJob::Complete() {
  if (!Stopped()) m_nResult.store(1, std::memory_order_release);
}

}  // namespace solvane

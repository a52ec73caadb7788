#include "sending/ready_records_source.h"

#include <utility>

namespace solvane {

std::function<void()> CReadyRecordsSource::MakeWork(std::shared_ptr<SGatherJob> spJob, ui::Ui& ui) {
  return [spJob = std::move(spJob), spRecords = m_spRecords, &ui] {
    spJob->Run(ui, [&]() -> std::u16string_view {
      spJob->m_records = std::move(*spRecords);
      return {};
    });
  };
}

}  // namespace solvane

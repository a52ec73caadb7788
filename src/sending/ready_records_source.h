#pragma once

#include <functional>
#include <memory>

#include "sending/gather_source.h"
#include "state/recipient_list.h"

namespace solvane {

// Records a front end has made ready (a data file's people, a run resumed for those not yet reached), in
// their order, with the forms that fill their macros and the front end's part in each copy. The worker
// only hands them over; a source gives its records once.
class CReadyRecordsSource final : public IGatherSource {
 public:
  CReadyRecordsSource(CRecipientList records, SMacroFormSet forms, ICopyParticipant* pParticipant)
      : m_spRecords(std::make_shared<CRecipientList>(std::move(records))),
        m_forms(forms),
        m_pParticipant(pParticipant) {}

  std::function<void()> MakeWork(std::shared_ptr<SGatherJob> spJob, ui::Ui& ui) override;
  // The records are the front end's own: no worker of the add-in's is numbered for them.
  int StartErrorNumber() const override { return 1002; }
  const SMacroFormSet& Forms() const override { return m_forms; }
  ICopyParticipant* Participant() const override { return m_pParticipant; }

 private:
  std::shared_ptr<CRecipientList> m_spRecords;
  SMacroFormSet m_forms;
  ICopyParticipant* m_pParticipant;
};

}  // namespace solvane

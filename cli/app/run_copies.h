#pragma once

#include <functional>
#include <memory>
#include <string>

#include "cli/mime/mime_message.h"
#include "sending/copy_participant.h"
#include "sending/personalize_item.h"
#include "sim/outlook/outlook.h"

namespace solvane::cli {

// The front end's part in each copy of a run: the copy's rest becomes a CPersonalCopy naming the
// person's record, so the writer personalises the message's other text parts and adds the person's files
// for them; a failed copy's row takes the transport's own reason; and each row is passed on with its
// record, for the journal.
class CRunCopies final : public ICopyParticipant {
 public:
  using RowSink = std::function<void(const SRecipientItem& record, ReportStatus status, std::u16string_view row)>;

  CRunCopies(sim::COutlook& outlook, std::shared_ptr<const CMimeMessage> spMessage,
             std::shared_ptr<const SMacroFormSet> spForms, RowSink onRow = {});

  // The transport's words for why the copy being sent failed ("451 4.7.1 Try again later").
  void SetFailureReason(std::u16string strReason) { m_strReason = std::move(strReason); }

  bool OnCopyMade(host::IMailItem& copy, const SRecipientItem& record) override;
  std::u16string_view OutcomeText(const SRecipientItem& record, const SCopyOutcome& outcome) override;
  void OnRow(const SRecipientItem& record, ReportStatus status, std::u16string_view row) override;

 private:
  sim::COutlook& m_outlook;
  std::shared_ptr<const CMimeMessage> m_spMessage;
  std::shared_ptr<const SMacroFormSet> m_spForms;
  RowSink m_fnRow;
  std::u16string m_strReason;  // of the copy being sent
  std::u16string m_strText;    // the words last given
};

}  // namespace solvane::cli

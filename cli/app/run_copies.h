#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "cli/mime/mime_message.h"
#include "host/ref.h"
#include "sending/copy_participant.h"
#include "sending/personalize_item.h"
#include "sim/outlook/outlook.h"

namespace solvane::cli {

// The front end's part in each copy of a run: the copy's rest becomes a CPersonalCopy naming the
// person's record, so the writer personalises the message's other text parts and adds the person's files
// for them; a failed copy's row takes the transport's own reason, and the copy is deleted for good, so
// Drafts never keeps a personalised copy nobody got; and each row is passed on with its record, for the
// journal.
class CRunCopies final : public ICopyParticipant {
 public:
  using RowSink = std::function<void(const SRecipientItem& record, ReportStatus status, std::u16string_view row)>;

  CRunCopies(sim::COutlook& outlook, std::shared_ptr<const CMimeMessage> spMessage,
             std::shared_ptr<const SMacroFormSet> spForms, RowSink onRow = {});

  // The transport's words for why the copy being sent failed ("451 4.7.1 Try again later"), and whether
  // it may have been delivered all the same.
  void SetFailure(std::u16string strReason, bool bMayBeDelivered);
  // The copies that failed but may have been delivered.
  std::uint32_t Uncertain() const { return m_nUncertain; }
  // The people whose address is not an e-mail address: no copy was made for them.
  std::uint32_t NotAddresses() const { return m_nNotAddresses; }

  bool OnCopyMade(host::IMailItem& copy, const SRecipientItem& record) override;
  std::u16string_view OutcomeText(const SRecipientItem& record, const SCopyOutcome& outcome) override;
  void OnRow(const SRecipientItem& record, ReportStatus status, std::u16string_view row) override;

 private:
  sim::COutlook& m_outlook;
  std::shared_ptr<const CMimeMessage> m_spMessage;
  std::shared_ptr<const SMacroFormSet> m_spForms;
  RowSink m_fnRow;
  std::u16string m_strReason;  // of the copy being sent
  bool m_bMayBeDelivered = false;
  std::uint32_t m_nUncertain = 0;
  std::uint32_t m_nNotAddresses = 0;
  std::u16string m_strText;    // the words last given
  host::Ref<host::IMailItem> m_spCopy;  // the copy being sent
};

}  // namespace solvane::cli

#include "cli/app/run_copies.h"

#include "cli/mime/header_text.h"
#include "cli/mime/personal_copy.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

// The record as its copy keeps it: the same values, apart from the list the send loop takes it from.
std::shared_ptr<const SRecipientItem> Kept(const SRecipientItem& record) {
  auto spKept = std::make_shared<SRecipientItem>();
  spKept->FullName = record.FullName;
  spKept->FirstName = record.FirstName;
  spKept->LastName = record.LastName;
  spKept->EmailAddress = record.EmailAddress;
  spKept->DistListName = record.DistListName;
  spKept->Columns = record.Columns;
  spKept->Attachments = record.Attachments;
  spKept->Line = record.Line;
  return spKept;
}

}  // namespace

CRunCopies::CRunCopies(sim::COutlook& outlook, std::shared_ptr<const CMimeMessage> spMessage,
                       std::shared_ptr<const SMacroFormSet> spForms, RowSink onRow)
    : m_outlook(outlook), m_spMessage(std::move(spMessage)), m_spForms(std::move(spForms)), m_fnRow(std::move(onRow)) {}

void CRunCopies::SetFailure(std::u16string strReason, bool bMayBeDelivered) {
  m_strReason = std::move(strReason);
  m_bMayBeDelivered = bMayBeDelivered;
}

bool CRunCopies::OnCopyMade(host::IMailItem& copy, const SRecipientItem& record) {
  m_strReason.clear();
  m_bMayBeDelivered = false;
  // Such a copy could not be addressed in any mode: it fails here, in the same words into the Outbox and
  // over SMTP, and never reaches a transport.
  if (!IsPlainAddress(text::ToUtf8(record.EmailAddress))) {
    ++m_nNotAddresses;
    m_strReason = u"not an e-mail address";
    return false;
  }
  m_outlook.SetRest(&copy, std::make_shared<CPersonalCopy>(m_spMessage, Kept(record), m_spForms));
  m_spCopy = host::Ref<host::IMailItem>(&copy);
  return true;
}

std::u16string_view CRunCopies::OutcomeText(const SRecipientItem&, const SCopyOutcome& outcome) {
  const host::Ref<host::IMailItem> spCopy = std::move(m_spCopy);
  // A failed copy would stay among the drafts: it goes to Deleted Items, then from there for good.
  if (outcome.status == ReportStatus::Failed && spCopy && host::Succeeded(spCopy->Delete())) spCopy->Delete();
  if (outcome.status != ReportStatus::Failed || m_strReason.empty()) return outcome.text;
  if (m_bMayBeDelivered) ++m_nUncertain;
  m_strText = std::move(m_strReason);
  m_strReason.clear();
  return m_strText;
}

void CRunCopies::OnRow(const SRecipientItem& record, ReportStatus status, std::u16string_view row) {
  if (m_fnRow) m_fnRow(record, status, row);
}

}  // namespace solvane::cli

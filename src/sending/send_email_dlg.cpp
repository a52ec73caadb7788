#include "sending/send_email_dlg.h"

#include <string>

#include "host/application.h"
#include "host/items.h"
#include "host/mail_item.h"
#include "host/namespace.h"
#include "sending/send_email_template.h"
#include "sending/send_pace.h"
#include "sending/template_marker.h"
#include "settings/options.h"
#include "state/addin_state.h"
#include "text/decimal.h"

namespace solvane {

namespace {

constexpr unsigned kSendTimerId = 1;

host::Ref<host::IMAPIFolder> DeletedItemsOf(host::IApplication* application) {
  host::Ref<host::INameSpace> spNameSpace;
  host::Ref<host::IMAPIFolder> spFolder;
  if (application && host::Succeeded(application->GetNamespace(std::u16string(host::kNamespaceMapi), spNameSpace)) &&
      spNameSpace) {
    spNameSpace->GetDefaultFolder(host::olFolderDeletedItems, spFolder);
  }
  return spFolder;
}

// The row of one recipient's outcome: its full name, " (", its address, ") - " and the outcome's text.
std::u16string RowText(const SRecipientItem& record, std::u16string_view outcome) {
  constexpr std::u16string_view kOpen = u" (";
  constexpr std::u16string_view kClose = u") - ";
  std::u16string strRow;
  strRow.reserve(record.FullName.size() + kOpen.size() + record.EmailAddress.size() + kClose.size() + outcome.size());
  strRow.append(record.FullName).append(kOpen).append(record.EmailAddress).append(kClose).append(outcome);
  return strRow;
}

}  // namespace

CSendEmailDlg::CSendEmailDlg(SAddinState& state, const SOptions& options, ui::Ui& ui, os::Os& os,
                             std::uint32_t nTotal, const SMacroFormSet& forms, ICopyParticipant* pParticipant)
    : m_state(state), m_options(options), m_nTotal(nTotal), m_pParticipant(pParticipant), m_report(ui, os) {
  m_compiled.Forms = forms;
}

const ui::SDialogTemplate& CSendEmailDlg::Template() const { return SendEmailTemplate(); }

void CSendEmailDlg::OnInitDialog(ui::DialogView& view) {
  view.SetProgressRange(kIdSendProgress, 0, 100);
  view.SetProgressPosition(kIdSendProgress, 0);
  m_report.Prepare(view);
  // Without Deleted Items the run still goes ahead; only the template's disposal is then incomplete.
  m_spDeletedItems = DeletedItemsOf(m_state.Application.Get());
  ShowRunState(view, ERun::kRunning);
  ShowCounters(view);
  // The first tick comes one period after opening.
  view.SetTimer(kSendTimerId, SendTimerPeriod(m_options));
}

void CSendEmailDlg::OnCommand(int id, ui::DialogView& view) {
  switch (id) {
    case kIdSendStop:
      if (m_run == ERun::kRunning) OnStop(view);
      break;
    case kIdSendSaveReport:
      if (m_run != ERun::kRunning) m_report.OnSaveReport(view);
      break;
    case kIdSendClose:
      if (m_run != ERun::kRunning) {
        view.KillTimer(kSendTimerId);
        view.EndDialog(ui::kIdCancel);
      }
      break;
    default:
      break;  // Enter and Escape: a run ends only by itself or by Stop, the window only by Close
  }
}

// A tick that arrives while a call of the running tick lets the window's messages run is ignored, so no
// recipient is taken, and no copy sent, inside another's dispatch.
void CSendEmailDlg::OnTimer(unsigned id, ui::DialogView& view) {
  if (id != kSendTimerId || m_bBusy) return;
  m_bBusy = true;
  if (m_state.RecipientList.IsEmpty()) {
    EndRun(view);
  } else {
    Dispatch(view);
  }
  m_bBusy = false;
}

void CSendEmailDlg::Dispatch(ui::DialogView& view) {
  ++m_nSent;
  const std::unique_ptr<SRecipientItem> pRecord = m_state.RecipientList.TakeFront();
  SCopyOutcome outcome = SendCopy(*pRecord);
  if (m_pParticipant) outcome.text = m_pParticipant->OutcomeText(*pRecord, outcome);
  ++(outcome.status == ReportStatus::Succeeded ? m_nSucceeded : m_nFailed);
  m_report.AddReportItem(view, outcome.status, RowText(*pRecord, outcome.text));
  if (m_pParticipant) m_pParticipant->OnRow(*pRecord, outcome.status, m_report.Items().back().text);
  if (m_nTotal > 0) {
    const std::uint64_t nPercent = std::uint64_t{static_cast<std::uint32_t>(m_nSent)} * 100 / m_nTotal;
    view.SetProgressPosition(kIdSendProgress, static_cast<int>(nPercent));
  }
  ShowCounter(view, kIdSendSent, u"Send: ", m_nSent);
  if (outcome.status == ReportStatus::Succeeded) {
    ShowCounter(view, kIdSendSucceeded, u"Succeeded: ", m_nSucceeded);
  } else {
    ShowCounter(view, kIdSendFailed, u"Failed: ", m_nFailed);
  }
}

// Only Copy, the personalisation, Save and Send decide the outcome; the other writes are not examined.
SCopyOutcome CSendEmailDlg::SendCopy(const SRecipientItem& record) {
  host::Ref<host::IObject> spObject;
  host::Ref<host::IMailItem> spCopy;
  if (!m_state.TemplateItem || host::Failed(m_state.TemplateItem->Copy(spObject)) ||
      host::Failed(spObject.QueryTo(spCopy)) || !spCopy) {
    return {ReportStatus::Failed, u"Failed to copy email!"};
  }
  if (!PersonalizeItem(*spCopy.Get(), record, m_compiled)) {
    // A copy that still carries macros must never go out; it is deleted rather than left among the drafts.
    spCopy->Delete();
    return {ReportStatus::Failed, u"Failed to personalize email!"};
  }
  // The template has no recipients, so the copy goes to this one only.
  spCopy->put_To(record.EmailAddress);
  if (m_pParticipant && !m_pParticipant->OnCopyMade(*spCopy.Get(), record)) {
    spCopy->Delete();
    return {ReportStatus::Failed, u"Failed to personalize email!"};
  }
  spCopy->put_DeleteAfterSubmit(m_options.DeletesSentCopies());
  if (host::Failed(spCopy->Save())) return {ReportStatus::Failed, u"Failed to save email!"};
  if (host::Failed(spCopy->Send())) return {ReportStatus::Failed, u"Failed to send email to the recipient!"};
  return {ReportStatus::Succeeded, u"OK"};
}

// The template gets the marker subject and goes to Deleted Items, from where the purge removes it for
// good. Without the folder the move is not possible and the template stays, under the marker subject,
// where the send command saved it.
void CSendEmailDlg::EndRun(ui::DialogView& view) {
  if (m_state.TemplateItem) {
    m_state.TemplateItem->put_Subject(std::u16string(kTemplateMarker));
    if (m_spDeletedItems) {
      host::Ref<host::IObject> spMoved;
      m_state.TemplateItem->Move(m_spDeletedItems.Get(), spMoved);
    }
  }
  m_state.TemplateItem.Reset();
  PurgeDeletedItems();
  view.KillTimer(kSendTimerId);
  ShowRunState(view, ERun::kFinished);
  view.SetProgressPosition(kIdSendProgress, 100);
  ShowCounters(view);
}

// Deletes for good every mail item in Deleted Items whose subject is the marker, from the last position
// to the first so that a deletion does not shift the positions still to come. An item that cannot be
// read is skipped.
void CSendEmailDlg::PurgeDeletedItems() {
  host::Ref<host::IItems> spItems;
  if (!m_spDeletedItems || host::Failed(m_spDeletedItems->get_Items(spItems)) || !spItems) return;
  std::int32_t nCount = 0;
  spItems->get_Count(nCount);
  for (std::int32_t nPosition = nCount; nPosition >= 1; --nPosition) {
    host::Ref<host::IObject> spObject;
    host::Ref<host::IMailItem> spMail;
    std::u16string strSubject;
    if (host::Failed(spItems->Item(host::Variant::I4(nPosition), spObject)) ||
        host::Failed(spObject.QueryTo(spMail)) || !spMail || host::Failed(spMail->get_Subject(strSubject))) {
      continue;
    }
    if (strSubject == kTemplateMarker) spMail->Delete();
  }
}

// The records not yet sent stay on the list for the opener to free, and the template stays untouched.
void CSendEmailDlg::OnStop(ui::DialogView& view) {
  view.KillTimer(kSendTimerId);
  m_report.AddReportItem(view, ReportStatus::UserCancel, u"User cancel");
  ShowRunState(view, ERun::kStopped);
}

void CSendEmailDlg::ShowRunState(ui::DialogView& view, ERun run) {
  m_run = run;
  const bool bRunning = run == ERun::kRunning;
  view.Show(kIdSendStop, bRunning);
  view.Enable(kIdSendStop, bRunning);
  view.Enable(kIdSendSaveReport, !bRunning);
  view.Enable(kIdSendClose, !bRunning);
}

// Labels are formatted in one buffer kept for the window's life: a run updates them for every recipient.
void CSendEmailDlg::ShowCounter(ui::DialogView& view, int id, std::u16string_view label, std::int64_t value) {
  m_strLabel.assign(label);
  text::AppendDecimal(m_strLabel, value);
  view.SetText(id, m_strLabel);
}

void CSendEmailDlg::ShowCounters(ui::DialogView& view) {
  ShowCounter(view, kIdSendTotal, u"Total: ", m_nTotal);
  ShowCounter(view, kIdSendSent, u"Send: ", m_nSent);
  ShowCounter(view, kIdSendSucceeded, u"Succeeded: ", m_nSucceeded);
  ShowCounter(view, kIdSendFailed, u"Failed: ", m_nFailed);
}

}  // namespace solvane

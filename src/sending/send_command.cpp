#include "sending/send_command.h"

#include <stdexcept>
#include <string_view>

#include "host/inspector.h"
#include "host/recipients.h"
#include "sending/blank_content.h"
#include "sending/file_worker.h"
#include "sending/get_email_addresses_dlg.h"
#include "sending/message_worker.h"
#include "sending/send_email_dlg.h"
#include "settings/options.h"
#include "settings/options_dlg.h"
#include "state/addin_state.h"
#include "ui/message_box.h"
#include "ui/ui.h"

namespace solvane {

namespace {

constexpr std::u16string_view kChooseRecipients = u"Please select or enter the recipients into the To field.";

constexpr ui::SFileDialog kTextFileDialog{
    .filter = u"Text Files(*.txt)|*.txt|",
    .defaultExtension = u"txt",
    .initialName = u"",
    .title = u"",
    .options = ui::FileDialogOption::kFileMustExist | ui::FileDialogOption::kPathMustExist |
               ui::FileDialogOption::kHideReadOnly,
    .maxPathUnits = 260,
};

// Boxes of the command belong to no window: it runs in the host's button event.
int Tell(ui::Ui& ui, std::u16string_view text, ui::MessageIcon icon,
         ui::MessageButtons buttons = ui::MessageButtons::kOk) {
  return ui::Tell(ui, ui::kNoOwner, text, icon, buttons);
}

// Marks the command as running for as long as it runs, whichever way it ends.
class CRunningMark {
 public:
  explicit CRunningMark(bool& bRunning) : m_bRunning(bRunning) { m_bRunning = true; }
  ~CRunningMark() { m_bRunning = false; }
  CRunningMark(const CRunningMark&) = delete;
  CRunningMark& operator=(const CRunningMark&) = delete;

 private:
  bool& m_bRunning;
};

// The window's item as a mail item; empty when the window gives no item or the item is no mail message.
host::Ref<host::IMailItem> MailItemOf(host::IInspector& window) {
  host::Ref<host::IObject> spItem;
  host::Ref<host::IMailItem> spMessage;
  if (host::Failed(window.get_CurrentItem(spItem)) || !spItem) return spMessage;
  const host::Status st = spItem.QueryTo(spMessage);
  if (host::Failed(st) && st != host::status::NoInterface) {
    throw std::runtime_error("the compose window's item failed the request for its mail interface");
  }
  return spMessage;
}

// The text, or an empty one when it cannot be read.
std::u16string TextOf(host::Status (host::IMailItem::*get)(std::u16string&), host::IMailItem& message) {
  std::u16string strText;
  if (host::Failed((message.*get)(strText))) strText.clear();
  return strText;
}

}  // namespace

CSendCommand::CSendCommand(SAddinState& state, SOptions& options, ui::Ui& ui, host::IThreading& threading,
                           os::Os& os, IOptionsMenuCommands* pOptionsMenu)
    : m_state(state), m_options(options), m_ui(ui), m_threading(threading), m_os(os), m_pOptionsMenu(pOptionsMenu) {}

void CSendCommand::OnSendClick(IGatherSource* pSource) {
  if (m_state.SendCommandRunning) return;
  const CRunningMark mark(m_state.SendCommandRunning);
  Run(pSource);
}

void CSendCommand::Run(IGatherSource* pSource) {
  // The command keeps its own reference to the window, so that another window becoming the active one
  // during the modal stages does not change which window it closes.
  const host::Ref<host::IInspector> spWindow = m_state.ActiveInspector;
  if (!spWindow) {
    Tell(m_ui, u"Invalid Inspector!", ui::MessageIcon::kWarning);
    return;
  }
  const host::Ref<host::IMailItem> spMessage = MailItemOf(*spWindow.Get());
  if (!spMessage) {
    Tell(m_ui, u"This is not an email message.", ui::MessageIcon::kWarning);
    return;
  }
  if (!ConfirmOptions()) {
    Tell(m_ui, u"If you want to start the sending, please click OK button on the Options window.",
         ui::MessageIcon::kInformation);
    return;
  }
  // The options are confirmed before anything is saved; the copy is made from the saved message.
  if (host::Failed(spMessage->Save())) {
    Tell(m_ui, u"Failed to save the email!", ui::MessageIcon::kError);
    return;
  }
  if (m_options.WarnsOnBlankContent() && !CheckContent(*spMessage.Get())) return;
  std::unique_ptr<IGatherSource> pChosen;
  if (!pSource) {
    pChosen = ChooseSource(*spMessage.Get());
    pSource = pChosen.get();
  }
  if (!pSource || !MakeTemplate(spMessage)) return;
  if (!Gather(*pSource)) return;
  Send(*pSource);
  // The message was saved before the run; closing must not ask to save it again.
  spWindow->Close(host::olDiscard);
}

// A window that could not be shown confirmed nothing, so only OK goes on.
bool CSendCommand::ConfirmOptions() {
  COptionsDlg options(m_options, m_state.DataFolder, m_ui, m_os, m_pOptionsMenu);
  return m_ui.RunModal(options, ui::kNoOwner) == ui::kIdOk;
}

// The body is read only when the subject has text: a blank subject is the warning already.
bool CSendCommand::CheckContent(host::IMailItem& message) {
  const std::u16string strSubject = TextOf(&host::IMailItem::get_Subject, message);
  const std::u16string strBody = strSubject.empty() ? std::u16string() : TextOf(&host::IMailItem::get_Body, message);
  const std::optional<std::u16string_view> warning = BlankContentWarning(strSubject, strBody);
  if (warning) Tell(m_ui, *warning, ui::MessageIcon::kWarning);
  return !warning;
}

// Recipients of every kind count; a message with none offers to take the addresses from a text file.
// Recipients that cannot be read end the command without a word.
std::unique_ptr<IGatherSource> CSendCommand::ChooseSource(host::IMailItem& message) {
  host::Ref<host::IRecipients> spRecipients;
  if (host::Failed(message.get_Recipients(spRecipients)) || !spRecipients) return nullptr;
  std::int32_t nCount = 0;
  spRecipients->get_Count(nCount);
  if (nCount >= 1) return std::make_unique<CRecipientsSource>(m_state, m_threading);

  const int nAnswer = Tell(m_ui,
                           u"There is not any email addresses in the To field.\n\nDo you want to get the email "
                           u"addresses from a TXT file (one email address per line)?",
                           ui::MessageIcon::kQuestion, ui::MessageButtons::kYesNoCancel);
  const std::optional<std::u16string> path =
      nAnswer == ui::kIdYes ? m_ui.ChooseOpenFile(kTextFileDialog, ui::kNoOwner) : std::nullopt;
  if (!path) {
    Tell(m_ui, kChooseRecipients, ui::MessageIcon::kWarning);
    return nullptr;
  }
  if (path->empty()) {
    Tell(m_ui, u"Please select a TXT file contains email addresses.", ui::MessageIcon::kWarning);
    return nullptr;
  }
  return std::make_unique<CAddressFileSource>(*path, m_os);
}

// The template is a saved copy of the message without any recipient: each per-recipient copy made from
// it is then addressed by its To line alone. The gathering reads the recipients from SourceItem.
bool CSendCommand::MakeTemplate(const host::Ref<host::IMailItem>& spMessage) {
  m_state.SourceItem = spMessage;
  m_state.TemplateItem.Reset();
  host::Ref<host::IObject> spCopy;
  if (host::Succeeded(m_state.SourceItem->Copy(spCopy))) spCopy.QueryTo(m_state.TemplateItem);
  if (!m_state.TemplateItem) {
    Tell(m_ui, u"Can't copy the source email!", ui::MessageIcon::kError);
    return false;
  }
  host::Ref<host::IRecipients> spRecipients;
  if (host::Failed(m_state.TemplateItem->get_Recipients(spRecipients)) || !spRecipients) {
    Tell(m_ui, u"Can't get recipients from the copied email!", ui::MessageIcon::kError);
    return false;
  }
  std::int32_t nCount = 0;
  spRecipients->get_Count(nCount);
  for (std::int32_t nIndex = nCount; nIndex >= 1; --nIndex) spRecipients->Remove(nIndex);
  m_state.TemplateItem->Save();
  return true;
}

// Whether records were gathered onto the recipient list; when there is nothing to send the list is
// left empty.
bool CSendCommand::Gather(IGatherSource& source) {
  CGetEmailAddressesDlg gathering(m_state, m_ui, source);
  if (m_ui.RunModal(gathering, ui::kNoOwner) != ui::kIdOk) {
    m_state.RecipientList.Empty();  // the gathering window has reported any failure itself
    return false;
  }
  if (m_state.RecipientList.IsEmpty()) {
    Tell(m_ui, u"Can't get any email addresses from the email!", ui::MessageIcon::kWarning);
    return false;
  }
  return true;
}

// The run ends by itself or by Stop; records a stopped run left behind are freed here.
void CSendCommand::Send(const IGatherSource& source) {
  CSendEmailDlg sending(m_state, m_options, m_ui, m_os, static_cast<std::uint32_t>(m_state.RecipientList.Size()),
                        source.Forms(), source.Participant());
  m_ui.RunModal(sending, ui::kNoOwner);
  m_state.RecipientList.Empty();
}

}  // namespace solvane

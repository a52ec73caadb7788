#include "cli/app/preview_run.h"

#include <cstdio>
#include <string>

#include "cli/app/message_input.h"
#include "cli/posix/posix_os.h"
#include "cli/store/gobject_ref.h"
#include "cli/store/html_text.h"
#include "cli/terminal/gather_progress.h"
#include "cli/terminal/interrupt.h"
#include "cli/terminal/terminal_ui.h"
#include "host/mail_item.h"
#include "sending/get_email_addresses_dlg.h"
#include "sending/get_email_addresses_template.h"
#include "sending/personalize_item.h"
#include "state/addin_state.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace solvane::cli {
namespace {

void Print(std::u16string_view text) {
  const std::string strBytes = text::ToUtf8(text) + "\n";
  std::fwrite(strBytes.data(), 1, strBytes.size(), stdout);
}

std::u16string Read(host::Status (host::IMailItem::*get)(std::u16string&), host::IMailItem& item) {
  std::u16string strText;
  (item.*get)(strText);
  return strText;
}

// One copy made and personalised for the record as the send loop makes it, then printed.
bool PrintCopy(host::IMailItem& source, const SRecipientItem& record, SCompiledTexts& compiled, std::size_t n,
               std::size_t nOf) {
  host::Ref<host::IObject> spObject;
  host::Ref<host::IMailItem> spCopy;
  if (host::Failed(source.Copy(spObject)) || host::Failed(spObject.QueryTo(spCopy))) return false;
  const bool bPersonalised = PersonalizeItem(*spCopy.Get(), record, compiled);
  std::int32_t nFormat = host::olFormatPlain;
  spCopy->get_BodyFormat(nFormat);
  const std::u16string strBody = nFormat == host::olFormatPlain ? Read(&host::IMailItem::get_Body, *spCopy.Get())
                                                                : HtmlToText(Read(&host::IMailItem::get_HTMLBody, *spCopy.Get()));
  std::u16string strHeading = u"--- " + text::FromUtf8(std::to_string(n)) + u" of " +
                              text::FromUtf8(std::to_string(nOf)) + u": " + record.FullName + u" <" +
                              record.EmailAddress + u">";
  if (!record.DistListName.empty()) strHeading += u" (from " + record.DistListName + u")";
  Print(strHeading);
  if (!bPersonalised) Print(u"(this copy could not be personalised and would not be sent)");
  Print(u"Subject: " + Read(&host::IMailItem::get_Subject, *spCopy.Get()));
  Print(u"");
  Print(text::TrimWhiteSpaceEnd(strBody));
  Print(u"");
  return true;
}

}  // namespace

int RunPreview(const SPreviewArguments& args, CConsole& console) {
  StartGMime();
  try {
    const SEmlMessage message = ReadMessageInput(args.input);
    sim::COutlook outlook;
    CPosixOs os;
    CTerminalUi ui(console);
    CGatherProgress gatherProgress(console);
    ui.SetDriver(kIdGetEmailAddressesDlg, gatherProgress);
    ui.SetPausesTakeTime(false);

    SAddinState state;
    state.Application = outlook.Application();
    state.SourceItem = outlook.NewMail(message.Mail);
    const GatherSource source = args.input.toFile ? GatherSource::kTextFile : GatherSource::kRecipients;
    std::u16string strTxtFile = args.input.toFile ? PathText(std::filesystem::absolute(*args.input.toFile)) : u"";
    CGetEmailAddressesDlg gathering(state, ui, outlook.Threading(), os, source, std::move(strTxtFile));
    int nResult;
    {
      const CInterruptScope interrupt;
      nResult = ui.RunModal(gathering, ui::kNoOwner);
    }
    if (nResult != ui::kIdOk) return kExitBadInput;  // the gathering has said why
    const std::size_t nTotal = state.RecipientList.Size();
    if (nTotal == 0) {
      console.Line("solvane: error: " + args.input.message.string() + ": no e-mail address among the recipients");
      return kExitBadInput;
    }
    SCompiledTexts compiled;
    std::size_t n = 0;
    while (auto pRecord = state.RecipientList.TakeFront()) {
      if (++n > args.nCount) break;
      if (!PrintCopy(*state.SourceItem.Get(), *pRecord, compiled, n, nTotal)) {
        console.Line("solvane: error: the message could not be copied");
        return kExitBadInput;
      }
    }
    state.RecipientList.Empty();
    console.Line("solvane: " + std::to_string(nTotal) + " recipients; " + std::to_string(std::min(args.nCount, nTotal)) +
                 " shown, nothing sent");
    return kExitAllSent;
  } catch (const CBadInput& error) {
    console.Line(std::string("solvane: error: ") + error.what());
  }
  return kExitBadInput;
}

}  // namespace solvane::cli

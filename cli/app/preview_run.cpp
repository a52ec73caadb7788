#include "cli/app/preview_run.h"

#include <cstdio>
#include <string>

#include "cli/app/data_input.h"
#include "cli/app/message_input.h"
#include "cli/posix/posix_os.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/html_text.h"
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

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Which column gives which macro, and how many people leave each macro the message uses empty.
void PrintColumns(const SDataPeople& people, const SDataSource& source) {
  const SDataColumns& columns = people.columns;
  const std::string strSeparator = people.read.chSeparator == '\t' ? "tab" : std::string{'"', people.read.chSeparator, '"'};
  std::string strOut = source.file.string() + ": " + std::string(DataEncodingName(people.read.encoding)) + ", " +
                       strSeparator + "-separated, " + std::to_string(people.nRows) + " rows, " +
                       std::to_string(people.arrRecords.size()) + " people to send to\ncolumns and the macros they give:\n";
  for (std::size_t n = 0; n < columns.arrNames.size(); ++n) {
    strOut += "  " + Quoted(columns.arrNames[n]) + " ";
    strOut += columns.arrTokens[n].empty() ? "(no macro: the column has no name)" : text::ToUtf8(columns.arrTokens[n]);
    for (const SMacro& macro : kMacros) {
      if (columns.BuiltIn(static_cast<MacroId>(&macro - kMacros.data())) == n) strOut += ", " + text::ToUtf8(macro.Plain);
    }
    if (n == columns.nAttachments) strOut += "; each person's files";
    strOut += "\n";
  }
  for (const SMacro& macro : kMacros) {
    const auto id = static_cast<MacroId>(&macro - kMacros.data());
    if (columns.BuiltIn(id) != SDataColumns::kNone) continue;
    strOut += "  (no column) " + text::ToUtf8(macro.Plain) + ": ";
    if (id == MacroId::DistListName) {
      strOut += "the data file's name\n";
    } else if (id == MacroId::FullName && (columns.nFirstName != SDataColumns::kNone || columns.nLastName != SDataColumns::kNone)) {
      strOut += "the first and last name joined, else from the address\n";
    } else {
      strOut += id == MacroId::FullName ? "from the address\n" : "from the full name\n";
    }
  }
  strOut += "macros the message uses, and how many people leave each empty:\n";
  if (people.arrUsed.empty()) strOut += "  (none)\n";
  for (const SUsedMacro& used : people.arrUsed) {
    strOut += "  " + text::ToUtf8(used.strToken) + " " + std::to_string(used.nEmpty) + " of " +
              std::to_string(people.arrRecords.size()) + " empty\n";
  }
  std::fwrite(strOut.data(), 1, strOut.size(), stdout);
}

// A person's files with their sizes; a path that leaves the data file's folder is shown in full.
void PrintAttachments(const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path base = fs::absolute(folder.empty() ? fs::path(".") : folder, error).lexically_normal();
  for (const fs::path& file : files) {
    const fs::path where = fs::absolute(file, error).lexically_normal();
    const fs::path relative = where.lexically_relative(base);
    const bool bOutside = relative.empty() || *relative.begin() == "..";
    const std::uintmax_t nSize = fs::file_size(file, error);
    Print(u"Attachment: " + text::FromUtf8((bOutside ? where : relative).string()) + u" (" +
          text::FromUtf8(std::to_string(error ? 0 : nSize)) + u" bytes" + (bOutside ? u", outside the data file's folder" : u"") + u")");
  }
}

int PreviewData(const SPreviewArguments& args, const SEmlMessage& message, CConsole& console) {
  const SDataSource& source = *args.input.data;
  const std::unique_ptr<SDataPeople> spPeople = ReadDataInput(source, message);
  for (const std::string& strNote : DataNotes(*spPeople, source)) console.Line("solvane: " + strNote);
  PrintColumns(*spPeople, source);
  Print(u"");
  sim::COutlook outlook;
  const host::Ref<host::IMailItem> spSource = outlook.NewMail(message.Mail);
  SCompiledTexts compiled;
  compiled.Forms = spPeople->forms;
  const std::size_t nTotal = spPeople->arrRecords.size();
  for (std::size_t n = 0; n < std::min(args.nCount, nTotal); ++n) {
    const SRecipientItem& record = *spPeople->arrRecords[n];
    if (!PrintCopy(*spSource.Get(), record, compiled, n + 1, nTotal)) {
      console.Line("solvane: error: the message could not be copied");
      return kExitBadInput;
    }
    if (const auto it = spPeople->mapAttachments.find(record.EmailAddress); it != spPeople->mapAttachments.end()) {
      PrintAttachments(it->second, source.file.parent_path());
      Print(u"");
    }
  }
  console.Line("solvane: " + std::to_string(nTotal) + " recipients; " + std::to_string(std::min(args.nCount, nTotal)) +
               " shown, nothing sent");
  return kExitAllSent;
}

}  // namespace

int RunPreview(const SPreviewArguments& args, CConsole& console) {
  StartGMime();
  try {
    const SEmlMessage message = ReadMessageInput(args.input);
    if (args.input.data) return PreviewData(args, message, console);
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

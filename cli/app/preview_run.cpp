/*
 * Shows what people would receive by running the real send command against a simulated Outlook
 * whose transport prints each copy instead of delivering it. RunPreview reads the input, describes
 * the data file's columns if there is one, makes the records to show, and then lets window drivers
 * press the buttons a person would. A copy that is made is printed by the transport callback, one
 * that fails by the callback given to CRunCopies, and both share one counter. The records must be
 * made before the source takes them over.
 */
#include "cli/app/preview_run.h"

#include <cstdio>
#include <string>

#include "cli/app/copy_listing.h"
#include "cli/app/run_copies.h"
#include "cli/app/run_input.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/copy_view.h"
#include "cli/mime/personal_copy.h"
#include "cli/posix/posix_os.h"
#include "cli/terminal/gather_progress.h"
#include "cli/terminal/interrupt.h"
#include "cli/terminal/terminal_ui.h"
#include "host/mail_item.h"
#include "sending/get_email_addresses_template.h"
#include "sending/ready_records_source.h"
#include "sending/send_command.h"
#include "sending/send_email_template.h"
#include "settings/options.h"
#include "settings/options_template.h"
#include "state/addin_state.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

// Adds the line end itself, so an empty text prints a blank line.
void Print(std::u16string_view text) {
  const std::string strBytes = text::ToUtf8(text) + "\n";
  std::fwrite(strBytes.data(), 1, strBytes.size(), stdout);
}

// "--- 1 of 3: Ann Lee <ann.lee@example.com> (from customers)"
std::u16string Heading(const SRecipientItem& record, std::size_t n, std::size_t nOf) {
  // n counts the copies shown while nOf is everyone, so a preview of two out of fifty people is
  // headed "1 of 50" and "2 of 50".
  std::u16string strHeading = u"--- " + text::FromUtf8(std::to_string(n)) + u" of " +
                              text::FromUtf8(std::to_string(nOf)) + u": " + record.FullName + u" <" +
                              record.EmailAddress + u">";
  if (!record.DistListName.empty()) strHeading += u" (from " + record.DistListName + u")";
  return strHeading;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Which column gives which macro, and how many people leave each macro the message uses empty.
void PrintColumns(const SDataPeople& people, const SDataSource& source, std::size_t nPeople) {
  const SDataColumns& columns = people.columns;
  // A tab is spelled out because it would be invisible between quotes; a semicolon prints as ";"
  // with its quotes.
  const std::string strSeparator = people.read.chSeparator == '\t' ? "tab" : std::string{'"', people.read.chSeparator, '"'};
  std::string strOut = source.file.string() + ": " + std::string(DataEncodingName(people.read.encoding)) + ", " +
                       strSeparator + "-separated, " + std::to_string(people.nRows) + " rows, " +
                       std::to_string(nPeople) + " people to send to\ncolumns and the macros they give:\n";
  for (std::size_t n = 0; n < columns.arrNames.size(); ++n) {
    strOut += "  " + Quoted(columns.arrNames[n]) + " ";
    strOut += columns.arrTokens[n].empty() ? "(no macro: the column has no name)" : text::ToUtf8(columns.arrTokens[n]);
    for (const SMacro& macro : kMacros) {
      // The position in kMacros serves as the MacroId, so the table and the enum must keep the
      // same order. One column may give several built-in macros besides its own token.
      if (columns.BuiltIn(static_cast<MacroId>(&macro - kMacros.data())) == n) strOut += ", " + text::ToUtf8(macro.Plain);
    }
    if (n == columns.nAttachments) strOut += "; each person's files";
    strOut += "\n";
  }
  for (const SMacro& macro : kMacros) {
    const auto id = static_cast<MacroId>(&macro - kMacros.data());
    // Macros that have a column were listed above; the rest are listed here with the place their
    // value comes from.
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
    // An empty name cell still gives a name, derived from the address as for an address file.
    const bool bNamedFromAddress = used.nEmpty > 0 && used.builtIn && used.nColumn != SDataColumns::kNone &&
                                   *used.builtIn != MacroId::EmailAddress && *used.builtIn != MacroId::DistListName;
    strOut += "  " + text::ToUtf8(used.strToken) + " " + std::to_string(used.nEmpty) + " of " +
              std::to_string(nPeople) + " empty" + (bNamedFromAddress ? ", named from the address instead" : "") +
              "\n";
  }
  std::fwrite(strOut.data(), 1, strOut.size(), stdout);
}

// Answers the Options window as it stands: a preview sends nothing, so there is nothing to confirm.
class CAcceptOptions final : public IWindowDriver {
 public:
  void OnOpen(ui::Dialog& dialog, CTerminalDialogView& view) override { Press(dialog, view, kIdOptionsOk); }
  void OnIdle(ui::Dialog&, CTerminalDialogView&) override {}
  void OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) override { Press(dialog, view, kIdOptionsCancel); }
  void OnClose(ui::Dialog&, CTerminalDialogView&, int) override {}
};

// Closes the send window once its run is over; Ctrl-C stops it.
class CCloseWhenDone final : public IWindowDriver {
 public:
  void OnOpen(ui::Dialog&, CTerminalDialogView&) override {}
  void OnIdle(ui::Dialog& dialog, CTerminalDialogView& view) override {
    // Close being enabled is the sign that the run is over; idle calls before that leave the
    // window alone.
    if (view.IsEnabled(kIdSendClose)) Press(dialog, view, kIdSendClose);
  }
  void OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) override {
    // Stop does not close the window itself: OnIdle does that once Close is enabled.
    if (view.IsEnabled(kIdSendStop)) Press(dialog, view, kIdSendStop);
  }
  void OnClose(ui::Dialog&, CTerminalDialogView&, int) override {}
};

}  // namespace

int RunPreview(const SPreviewArguments& args, CConsole& console) {
  // GMime must be initialised before it parses or writes a message, so this precedes the reading
  // of the input.
  StartGMime();
  try {
    const std::unique_ptr<SRunInput> spRun = ReadRunInput(args.input, true, console);
    if (!spRun) return kExitBadInput;  // the gathering has said why
    const std::size_t nTotal = spRun->PeopleCount();
    if (spRun->spPeople) {
      // The data arguments are dereferenced without a test, so spPeople may be set only when a
      // data file was given.
      PrintColumns(*spRun->spPeople, *args.input.data, nTotal);
      Print(u"");
    }
    // Only the copies shown are made; they are made exactly as a send makes them, by the send command,
    // and shown from the bytes a send would write.
    spRun->MakeRecords(args.nCount);
    // Counted now because TakeRecords later hands the records over, and the closing line still
    // needs the number.
    const std::size_t nShowing = spRun->arrRecords.size();
    if (nShowing == 0) {
      console.Line("solvane: " + std::to_string(nTotal) + " recipients; none shown, nothing sent");
      return kExitAllSent;
    }

    sim::COutlook outlook;
    CPosixOs os;
    CTerminalUi ui(console);
    CAcceptOptions acceptOptions;
    CGatherProgress gatherProgress(console);
    CCloseWhenDone closeWhenDone;
    // The drivers are passed by reference and have to live until the send command has returned.
    ui.SetDriver(kIdOptionsDlg, acceptOptions);
    ui.SetDriver(kIdGetEmailAddressesDlg, gatherProgress);
    ui.SetDriver(kIdSendEmailDlg, closeWhenDone);
    ui.SetPausesTakeTime(false);

    // Both callbacks raise this counter, so if the second of three copies fails the headings still
    // run 1, 2, 3.
    std::size_t nShown = 0;
    CEmlWriter writer(spRun->message.Sender);
    CRunCopies copies(outlook, std::dynamic_pointer_cast<const CMimeMessage>(spRun->message.Mail.Rest), spRun->Forms(),
                      [&](const SRecipientItem& record, ReportStatus status, std::u16string_view row) {
                        // Other outcomes are ignored here, since the transport has already printed
                        // a copy that was made.
                        if (status != ReportStatus::Failed) return;
                        ++nShown;
                        Print(Heading(record, nShown, nTotal));
                        Print(u"(this copy could not be made and would not be sent: " + std::u16string(row) + u")");
                        Print(u"");
                      });
    bool bWriteFailed = false;
    // Stands where a send would deliver. The copy is written to bytes and read back from them, so
    // the listing shows what those bytes hold. Returning Ok lets the send command carry on as if
    // the copy had gone out.
    outlook.SetTransport([&](const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>&) {
      const auto* pPersonal = dynamic_cast<const CPersonalCopy*>(mail.Rest.get());
      try {
        // Both steps can throw, so they come before the counter rises: a copy that fails here
        // takes no number from the transport.
        const SCopyView view = ReadCopyView(writer.Write(mail, EBccHeader::kDrop));
        ++nShown;
        Print(Heading(pPersonal->Record(), nShown, nTotal));
        const std::string strListing = CopyListing(view);
        std::fwrite(strListing.data(), 1, strListing.size(), stdout);
      } catch (const std::runtime_error& error) {
        console.Line(std::string("solvane: error: ") + error.what());
        // The Fail status goes back to the send command, not to RunPreview, so this flag carries
        // the failure to the exit status.
        bWriteFailed = true;
        return host::status::Fail;
      }
      return host::status::Ok;
    });

    // These are fresh options, not the ones saved in a data folder, and the delay is zero so that
    // a preview does not wait between people.
    SOptions options;
    options.deleteSentCopies = 1;
    options.delaySeconds = 0;
    SAddinState state;
    state.Application = outlook.Application();
    // The send command is given an open, active message window to work from, so the parsed message
    // is put into a simulated mail and inspector first.
    const host::Ref<host::IMailItem> spMessage = outlook.NewMail(spRun->message.Mail);
    const host::Ref<host::IInspector> spWindow = outlook.NewInspector(spMessage.Get());
    outlook.Activate(spWindow.Get());
    state.ActiveInspector = spWindow;
    // From here the records belong to the source, and spRun must not be asked for them again.
    CReadyRecordsSource source(spRun->TakeRecords(), spRun->spForms->Set(), &copies);
    {
      const CInterruptScope interrupt;
      CSendCommand(state, options, ui, outlook.Threading(), os).OnSendClick(&source);
    }
    // The error is already on the console, so the closing line that reports success is left out.
    if (bWriteFailed) return kExitBadInput;
    console.Line("solvane: " + std::to_string(nTotal) + " recipients; " + std::to_string(nShowing) +
                 " shown, nothing sent");
    return kExitAllSent;
  } catch (const CBadInput& error) {
    console.Line(std::string("solvane: error: ") + error.what());
  }
  return kExitBadInput;
}

}  // namespace solvane::cli

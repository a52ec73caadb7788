#include "cli/app/send_run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "cli/app/data_folder.h"
#include "cli/app/failed_rows.h"
#include "cli/app/journal_choice.h"
#include "cli/app/journal_format.h"
#include "cli/app/message_input.h"
#include "cli/app/output_check.h"
#include "cli/app/report_output.h"
#include "cli/app/run_copies.h"
#include "cli/app/run_input.h"
#include "cli/app/run_journal.h"
#include "cli/app/run_lock.h"
#include "cli/app/send_plan.h"
#include "cli/app/data_input.h"
#include "cli/posix/posix_os.h"
#include "host/namespace.h"
#include "cli/files/atomic_file.h"
#include "cli/files/digest.h"
#include "cli/files/scratch_folder.h"
#include "cli/store/folder_store.h"
#include "cli/mime/gobject_ref.h"
#include "cli/mime/mime_message.h"
#include "cli/smtp/smtp_password.h"
#include "cli/store/outbox_transport.h"
#include "cli/terminal/gather_progress.h"
#include "cli/terminal/interrupt.h"
#include "cli/terminal/send_progress.h"
#include "cli/terminal/terminal_ui.h"
#include "sending/get_email_addresses_template.h"
#include "sending/recipient_names.h"
#include "sending/report.h"
#include "sending/ready_records_source.h"
#include "sending/send_command.h"
#include "sending/send_email_dlg.h"
#include "sending/send_email_template.h"
#include "settings/options_store.h"
#include "settings/options_template.h"
#include "state/addin_state.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

// Who of the gathered people this run sends to, from an earlier report or the journal it resumes.
struct SSendTo {
  std::optional<std::unordered_set<std::u16string>> setOnly;  // --only-failed: these alone
  std::unordered_set<std::u16string> setDone;                 // a SUCCEEDED line in the journal
  std::unordered_set<std::u16string> setUncertain;            // their copy may have been delivered

  bool Filters() const { return setOnly || !setDone.empty() || !setUncertain.empty(); }
};

// What the run's message, people and destination are known by, whatever their files are named: the
// digest of the message's file, and of the data or address file (a message's own recipients are in its
// file), and where the copies go (the SMTP server, or the store's Outbox).
std::string RunDigest(const SSendArguments& args) {
  const SMessageArguments& input = args.input;
  try {
    std::string strDigest = FileDigest(input.message);
    if (input.data) strDigest += "+" + FileDigest(input.data->file);
    if (input.toFile) strDigest += "+" + FileDigest(*input.toFile);
    const std::string strDestination = args.smtp ? args.smtp->Url : fs::absolute(args.store).lexically_normal().string();
    return strDigest + "+" + TextDigest(strDestination);
  } catch (const CStoreError& error) {
    throw CBadInput(error.what());
  }
}

// The command that goes on with a run that stopped: the same one, resuming its journal.
std::string GoOnCommand(const std::vector<std::string>& arrWords, const fs::path& journal) {
  const auto quoted = [](const std::string& strWord) {
    if (!strWord.empty() && strWord.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                                      "@%+=:,./-_") == std::string::npos) {
      return strWord;
    }
    std::string strQuoted = "'";
    for (const char ch : strWord) strQuoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return strQuoted + "'";
  };
  std::string strCommand = "solvane";
  for (std::size_t n = 0; n < arrWords.size(); ++n) {
    if (arrWords[n] == "--resume") {
      ++n;  // and its journal
      continue;
    }
    if (arrWords[n] == "--send-again" || arrWords[n].starts_with("--resume=")) continue;
    strCommand += " " + quoted(arrWords[n]);
  }
  return strCommand + " --resume " + quoted(journal.string());
}

// A run that goes on with an earlier one keeps that run's report: its rows of the people this run made
// no row for come first, then this run's rows, so going on never loses what the report said.
std::vector<SReportItem> WithEarlierRows(const fs::path& report, const std::unordered_set<std::u16string>& setThisRun,
                                         std::span<const SReportItem> rows) {
  std::vector<SReportItem> arrRows;
  std::error_code error;
  if (fs::is_regular_file(report, error)) {
    try {
      for (SReportItem& row : ReadReportRows(ReadWholeFile(report))) {
        const std::u16string_view address = RowAddress(row.text);
        if (row.status == ReportStatus::UserCancel || address.empty() || setThisRun.contains(NormaliseAddress(address))) {
          continue;
        }
        arrRows.push_back(std::move(row));
      }
    } catch (const std::exception&) {
      arrRows.clear();  // nothing of a file that is no report is kept; the run's check let it be replaced
    }
  }
  arrRows.insert(arrRows.end(), rows.begin(), rows.end());
  return arrRows;
}

// Keeps the records to send to, in their order; returns how many were left out as uncertain.
std::uint32_t KeepToSend(std::vector<std::unique_ptr<SRecipientItem>>& arrRecords, const SSendTo& sendTo) {
  std::uint32_t nUncertain = 0;
  std::erase_if(arrRecords, [&](const std::unique_ptr<SRecipientItem>& pRecord) {
    const std::u16string& strAddress = pRecord->EmailAddress;
    if ((sendTo.setOnly && !sendTo.setOnly->contains(strAddress)) || sendTo.setDone.contains(strAddress)) return true;
    if (!sendTo.setUncertain.contains(strAddress)) return false;
    ++nUncertain;
    return true;
  });
  return nUncertain;
}

// A run that did not end by itself leaves its template copy behind; it is only a working copy.
void DisposeOfTemplate(SAddinState& state) {
  if (!state.TemplateItem) return;
  if (host::Succeeded(state.TemplateItem->Delete())) state.TemplateItem->Delete();  // from Deleted Items: for good
  state.TemplateItem.Reset();
}

// The rows as the report holds them.
void PrintReport(std::span<const SReportItem> rows) {
  const std::string strOut = ReportUtf8(rows);
  std::fwrite(strOut.data(), 1, strOut.size(), stdout);
  std::fflush(stdout);
}

int ExitStatus(const SSendOutcome& outcome, const std::vector<STerminalBox>& boxes) {
  if (!outcome.bShown) {
    // The command ended before sending: a warning or an error means the input was at fault.
    for (const STerminalBox& box : boxes) {
      if (box.icon == ui::MessageIcon::kWarning || box.icon == ui::MessageIcon::kError) return kExitBadInput;
    }
    return kExitSomeFailed;
  }
  const bool bAllSent = !outcome.bStopped && outcome.nFailed == 0 && outcome.nSucceeded == outcome.nTotal;
  return bAllSent ? kExitAllSent : kExitSomeFailed;
}

std::string UncertainLeftOut(std::uint32_t nLeftOut) {
  return std::to_string(nLeftOut) + " uncertain left out (their copy may have been delivered; --resend-uncertain "
                                    "sends to them too)";
}

// The run's summary, without the program's name: the journal ends with it too.
// People whose address is no e-mail address got no copy at all: they are counted apart, not as sent.
std::string Summary(const SSendOutcome& outcome, std::uint32_t nNoReply, std::uint32_t nUncertainLeftOut,
                    std::uint32_t nNotAddresses) {
  const std::uint32_t nFailed = outcome.nFailed - nNotAddresses;
  std::string strLine = std::to_string(outcome.nSucceeded + nFailed) + " of " +
                        std::to_string(outcome.nTotal - nNotAddresses) + " sent: " +
                        std::to_string(outcome.nSucceeded) + " succeeded, " + std::to_string(nFailed) + " failed";
  if (nNoReply > 0) {
    strLine += " (" + std::to_string(nNoReply) + " with no reply after the message was sent: it may have been delivered)";
  }
  if (outcome.bStopped) strLine += ", stopped";
  if (nUncertainLeftOut > 0) strLine += "; " + UncertainLeftOut(nUncertainLeftOut);
  if (nNotAddresses > 0) {
    strLine += "; " + std::to_string(nNotAddresses) +
               (nNotAddresses == 1 ? " not an e-mail address, so no copy" : " not e-mail addresses, so no copies");
  }
  return strLine;
}

}  // namespace

int RunSend(const SSendArguments& args, CConsole& console) {
  StartGMime();
  const CCurlScope curl;
  const auto warn = [&](const std::string& text) { console.Line("solvane: warning: " + text); };
  const auto reportError = [&](const std::string& text) { console.Line("solvane: error: " + text); };
  try {
    if (!args.options.bConfirmed && ::isatty(STDIN_FILENO) != 1) {
      throw CBadInput("no terminal to confirm the options on; give --yes to send with them");
    }
    CPosixOs os;
    SOptions options;
    const fs::path dataFolder = DataFolderPath(args.dataFolder);
    LoadOptions(options, DataFolderText(dataFolder), os);
    const std::unique_ptr<SRunInput> spRun =
        ReadRunInput(args.input, args.options.warnBlankContent.value_or(options.WarnsOnBlankContent()), console);
    if (!spRun) return kExitBadInput;  // the gathering has said why
    spRun->MakeRecords();
    CheckOutputs(args, *spRun, dataFolder);
    MakeDataFolder(dataFolder);
    CheckDataFolderRoom(dataFolder, spRun->arrRecords.size());
    const SEmlMessage& message = spRun->message;
    std::vector<std::unique_ptr<SRecipientItem>>& arrRecords = spRun->arrRecords;
    if (arrRecords.empty()) {
      console.Line("solvane: nobody to send to in " + args.input.data->file.string() + "; nothing sent");
      return kExitSomeFailed;
    }

    SSendTo sendTo;
    if (args.onlyFailed) {
      SFailedRows rows;
      try {
        rows = ReadFailedRows(ReadWholeFile(*args.onlyFailed));
      } catch (const CBadInput& error) {
        throw CBadInput(args.onlyFailed->string() + ": " + error.what());
      }
      if (rows.setFailed.empty() && (rows.setNoReply.empty() || !args.bResendUncertain)) {
        const std::string strLeftOut = rows.setNoReply.empty() ? "" : "; " + UncertainLeftOut(rows.setNoReply.size());
        console.Line("solvane: " + args.onlyFailed->string() + " has no FAILED rows to send again" + strLeftOut);
        return rows.setNoReply.empty() ? kExitAllSent : kExitSomeFailed;
      }
      sendTo.setOnly = rows.setFailed;
      sendTo.setOnly->insert(rows.setNoReply.begin(), rows.setNoReply.end());
      if (!args.bResendUncertain) sendTo.setUncertain = std::move(rows.setNoReply);
    }

    const auto started = std::chrono::system_clock::now();
    const fs::path messagePath = fs::absolute(args.input.message).lexically_normal();
    const std::string strDigest = RunDigest(args);
    CRunLock runLock(dataFolder, strDigest);  // until the run ends: one run of this message at a time
    SJournalChoice journalChoice = ChooseJournal({args.resume, args.bSendAgain, args.onlyFailed.has_value(),
                                                  dataFolder, messagePath, strDigest, started,
                                                  args.smtp ? std::nullopt : std::optional(args.store / kOutboxFolderName)},
                                                 arrRecords, console);
    const std::u16string strStarted = text::FromUtf8(JournalTime(started));
    if (journalChoice.known) {
      sendTo.setDone = std::move(journalChoice.known->setSucceeded);
      if (!args.bResendUncertain) sendTo.setUncertain.merge(journalChoice.known->setUncertain);
    }
    CRunJournal journal(journalChoice.path,
                        journalChoice.bResumes
                            ? JournalLine(journal_word::kResumed, {strStarted})
                            : JournalHeadLine(messagePath, JournalTime(started), strDigest),
                        reportError, journalChoice.bResumes);
    runLock.NameJournal(journal.Path());
    journal.OnOpened([&](const fs::path& path) { runLock.NameJournal(path); });
    for (const std::u16string& address : journalChoice.setFound) {
      journal.OnOutcome(address, {ReportStatus::Succeeded, u"(" + address + u") - OK, found in the Outbox"});
    }
    const std::size_t nPeople = arrRecords.size();
    const std::uint32_t nUncertainLeftOut = sendTo.Filters() ? KeepToSend(arrRecords, sendTo) : 0;
    // --max: the others wait for the run that goes on with this one's journal.
    const std::size_t nPeopleLeft = arrRecords.size();
    if (args.nMax && arrRecords.size() > *args.nMax) arrRecords.resize(*args.nMax);
    if (arrRecords.empty()) {
      if (!journalChoice.bResumes) {
        console.Line("solvane: nobody of " + args.onlyFailed->string() + " is among the people to send to; nothing sent" +
                     (nUncertainLeftOut > 0 ? "; " + UncertainLeftOut(nUncertainLeftOut) : ""));
        return kExitSomeFailed;
      }
      // The resumed run had reached everyone it could: its journal is finished now.
      const std::string strLine = "nobody left to send to: " + journal.Path().string() + " has reached everyone" +
                                  (nUncertainLeftOut > 0 ? "; " + UncertainLeftOut(nUncertainLeftOut) : "");
      journal.Finish(text::FromUtf8(strLine));
      console.Line("solvane: " + strLine);
      return nUncertainLeftOut > 0 ? kExitSomeFailed : kExitAllSent;
    }

    std::optional<CSmtpTransport> smtp;
    if (args.smtp) {
      smtp.emplace(WithPassword(*args.smtp), message.Sender, reportError);
      smtp->Connect();
    }

    sim::COutlook outlook;
    CFolderStore store(args.store);
    store.SetErrorSink(reportError);
    // A run adds to Drafts and Sent Items but never reads them; the send command looks through Deleted
    // Items for the working copies earlier runs left there.
    constexpr std::int32_t kReadFolders[] = {host::olFolderDeletedItems};
    store.Open(outlook, message.Sender, warn, kReadFolders);
    COutboxTransport outbox(store.OutboxFolder(), message.Sender, store.Names());
    std::unordered_set<std::u16string> setThisRun;  // the people this run made a row for
    CRunCopies copies(outlook, std::dynamic_pointer_cast<const CMimeMessage>(message.Mail.Rest), spRun->Forms(),
                      [&](const SRecipientItem& record, ReportStatus status, std::u16string_view row) {
                        journal.OnOutcome(record.EmailAddress, {status, std::u16string(row)});
                        setThisRun.insert(record.EmailAddress);
                      });
    bool bSenderRefused = false;  // the server refused what is about the sender: no later copy can go
    bool bStoreRefuses = false;   // the Outbox cannot take another file (full, read-only, not permitted)
    // A copy is in flight from the moment it is handed over until its row is written: a run that dies
    // then leaves the person uncertain, never sent to again without being asked.
    outlook.SetTransport([&](const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>& people) {
      for (const sim::SRecipientInfo& person : people) {
        if (!journal.InFlight(person.Address)) {
          copies.SetFailure(u"the journal cannot be written, so the copy did not go out", false);
          return host::status::Fail;
        }
      }
      if (!smtp) {
        const host::Status status = outbox.Submit(mail, people, journal.Path());
        if (host::Failed(status)) {
          const COutboxTransport::SFailure failure = outbox.TakeFailure();
          if (failure.bStopsRun && !bStoreRefuses) reportError(failure.strReason + "; nothing more is sent");
          bStoreRefuses = bStoreRefuses || failure.bStopsRun;
          copies.SetFailure(text::FromUtf8(failure.strReason), false);
        }
        return status;
      }
      const host::Status status = smtp->Submit(mail, people);
      if (host::Failed(status)) {
        const CSmtpTransport::SFailure failure = smtp->TakeFailure();
        copies.SetFailure(text::FromUtf8(failure.strReason), failure.bMayBeDelivered);
        bSenderRefused = bSenderRefused || failure.bStopsRun;
      }
      return status;
    });
    // What a copy waits for shows on the progress line, which the next row's progress replaces.
    if (smtp && console.IsTerminal()) smtp->SetWaitingSink([&](const std::string& text) { console.Progress(text); });

    CTerminalUi ui(console);
    SAddinState state;
    COptionsAnswer optionsAnswer(console, args.options, SendPlan(args, *spRun, nPeople));
    CGatherProgress gatherProgress(console);
    bool bReportSaved = false;
    CSendProgress sendProgress(console, options, [&](std::span<const SReportItem> rows) {
      if (args.report) {
        const std::vector<SReportItem> arrRows =
            journalChoice.bResumes ? WithEarlierRows(*args.report, setThisRun, rows) : std::vector(rows.begin(), rows.end());
        const std::string strReportError = SaveReport(os, *args.report, arrRows, args.reportFormat);
        bReportSaved = strReportError.empty();
        if (!bReportSaved) reportError(strReportError);
      }
      if (args.bPrintReport) PrintReport(rows);
    });
    sendProgress.StopWhen([&] { return bSenderRefused || bStoreRefuses || store.Refuses() || journal.Failed(); });
    ui.SetDriver(kIdOptionsDlg, optionsAnswer);
    ui.SetDriver(kIdGetEmailAddressesDlg, gatherProgress);
    ui.SetDriver(kIdSendEmailDlg, sendProgress);
    ui.SetIdleHook([&] { store.Flush(); });
    ui.SetPausesTakeTime(console.IsTerminal());

    state.Application = outlook.Application();
    // The Options window saves what it is answered into a folder of this run's own: the command line's
    // options apply to this run only, and the data folder's options.dat changes only by `solvane options`.
    const CScratchFolder runOptions;
    state.DataFolder = PathText(runOptions.Path()) + u"/";
    const host::Ref<host::IMailItem> spMessage = outlook.NewMail(message.Mail);
    const host::Ref<host::IInspector> spWindow = outlook.NewInspector(spMessage.Get());
    outlook.Activate(spWindow.Get());
    state.ActiveInspector = spWindow;
    CReadyRecordsSource source(spRun->TakeRecords(), spRun->spForms->Set(), &copies);
    {
      const CInterruptScope interrupt;
      try {
        CSendCommand(state, options, ui, outlook.Threading(), os).OnSendClick(&source);
      } catch (const std::exception& error) {
        reportError(std::string("the send command failed: ") + error.what());
      }
    }
    DisposeOfTemplate(state);
    state.RecipientList.Empty();
    store.Flush();
    if (!smtp) outbox.Sync();

    const SSendOutcome& outcome = sendProgress.Outcome();
    if (outcome.bShown) {
      const std::string strSummary = Summary(outcome, copies.Uncertain(), nUncertainLeftOut, copies.NotAddresses()) +
                                     (spRun->spPeople ? DataSummary(*spRun->spPeople) : std::string());
      journal.Finish(text::FromUtf8(strSummary));
      console.Line("solvane: " + strSummary + (bReportSaved ? "; report saved in " + args.report->string() : "") +
                   "; journal in " + journal.Path().string());
    }
    const std::uint32_t nDone = outcome.nSucceeded + outcome.nFailed;
    const bool bCutShort = outcome.bShown && nDone < nPeopleLeft;
    if (bCutShort) {
      console.Line("solvane: stopped after " + std::to_string(nDone) + " of " + std::to_string(nPeopleLeft) +
                   "; go on with: " + GoOnCommand(args.arrWords, journal.Path()));
    }
    if (bSenderRefused && outcome.nSucceeded == 0 && copies.Uncertain() == 0) return kExitCannotSend;
    const int nStatus = ExitStatus(outcome, ui.Boxes());
    const bool bAllReached = !store.Error() && nUncertainLeftOut == 0 && !bCutShort;
    return !bAllReached && nStatus == kExitAllSent ? kExitSomeFailed : nStatus;
  } catch (const CCannotSend& error) {
    reportError(error.what());
    return kExitCannotSend;
  } catch (const CBadInput& error) {
    reportError(error.what());
  } catch (const CStoreError& error) {
    reportError(error.what());
  }
  return kExitBadInput;
}

}  // namespace solvane::cli

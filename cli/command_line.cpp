#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <limits>

namespace solvane::cli {
namespace {

constexpr const char* kPasswordVariable = "SOLVANE_SMTP_PASSWORD";

constexpr const char* kExitStatuses =
    "Exit status: 0 every copy sent; 1 some copies failed or the run was stopped; 2 bad usage or bad input;\n"
    "3 nothing could be sent: the SMTP server could not be reached, TLS failed, the login was refused\n"
    "or cannot be made, or the server refused the sender.";

// A flag and its opposite, each setting the same choice.
void AddFlagPair(CLI::App& command, const std::string& on, const std::string& off, std::optional<bool>& choice,
                 const std::string& description) {
  // The choice stays empty when neither flag is given, which differs from false. With
  // --no-blank-warning, CheckContent sees false and skips its check whatever the saved options
  // say; with neither flag, the saved option decides.
  auto* pOn = command.add_flag_callback(on, [&choice] { choice = true; }, description);
  auto* pOff = command.add_flag_callback(off, [&choice] { choice = false; }, "the opposite of " + on);
  // Giving both flags is a parse error, so the result never depends on which callback ran last.
  pOn->excludes(pOff);
}

// The flags of the five options, for a send run or for the options command.
void AddOptionChoices(CLI::App& command, SOptionChoices& choices) {
  command.add_option("--delay", choices.delaySeconds, "seconds between two recipients (0: no delay)")
      ->check(CLI::Range(0, std::numeric_limits<std::int32_t>::max()));
  AddFlagPair(command, "--delete-sent-copies", "--keep-sent-copies", choices.deleteSentCopies,
              "leave no copy of the sent messages in Sent Items");
  AddFlagPair(command, "--save-source-to-drafts", "--no-source-action", choices.saveSourceToDrafts,
              "after sending, the source message is kept in Drafts");
  AddFlagPair(command, "--blank-warning", "--no-blank-warning", choices.warnBlankContent,
              "refuse a message with a blank subject or content");
  AddFlagPair(command, "--send-prompt", "--no-send-prompt", choices.promptOnSendButton,
              "the add-in asks when the mail program's own Send would reach several people");
}

// The options of a data file; what they read goes into `data` once the command line has been parsed.
struct SDataOptions {
  // AddMessage hands CLI11 references to these fields, so the struct must not be copied or moved
  // between that call and the parse.
  std::filesystem::path file;
  std::string strEncoding;
  std::string strEmailColumn;
  std::string strAttachColumn;
  std::filesystem::path exclude;
  bool bRequireValues = false;
  // Owned by the CLI::App. Once parsed, an option tests true if it was given, which tells an
  // absent column name from one given as an empty string.
  CLI::Option* pFile = nullptr;
  CLI::Option* pEmailColumn = nullptr;
  CLI::Option* pAttachColumn = nullptr;
  CLI::Option* pExclude = nullptr;

  // Call it after the parse and while the app still lives, since it reads the option pointers.
  // Without --data it leaves `data` empty, and RunSend then takes no people from a data file.
  void Into(std::optional<SDataSource>& data) const {
    if (!*pFile) return;
    // The encoding name has passed the check in AddMessage by now, so the lookup finds it. For
    // example, --data people.csv --email-column Work gives kAuto, the column "Work", and no
    // attachment column or exclude list.
    data = SDataSource{file, strEncoding.empty() ? EDataEncoding::kAuto : *DataEncodingNamed(strEncoding),
                       *pEmailColumn ? std::optional(strEmailColumn) : std::nullopt,
                       *pAttachColumn ? std::optional(strAttachColumn) : std::nullopt,
                       *pExclude ? std::optional(exclude) : std::nullopt, bRequireValues};
  }
};

void AddMessage(CLI::App& command, SMessageArguments& input, SDataOptions& data) {
  command.add_option("MESSAGE", input.message, "the message, an .eml file (RFC 5322 with MIME)")->required();
  auto* pToFile = command.add_option("--to-file", input.toFile,
                                     "an address file (one address per line) for a message that has no recipients");
  data.pFile = command.add_option("--data", data.file,
                                  "a data file of people (CSV with a header row) for a message that has no "
                                  "recipients: every column is a macro <%COLUMN_NAME%>")
                   ->excludes(pToFile);
  command.add_option("--data-encoding", data.strEncoding,
                     "the data file's encoding when it has no byte-order mark: utf-8 (default; a file that is "
                     "not is read as windows-1252), utf-16le, utf-16be, windows-1252, iso-8859-1")
      ->check([](const std::string& name) {
        return DataEncodingNamed(name) ? std::string() : "not an encoding solvane reads: " + name;
      })
      ->needs(data.pFile);
  data.pEmailColumn = command.add_option("--email-column", data.strEmailColumn,
                                         "the data file's column of addresses (default: the first named Email, "
                                         "E-mail Address, Mail or E-mail 1 - Value, or as Outlook names it in "
                                         "German, French, Spanish, Italian, Dutch or Portuguese)")
                          ->needs(data.pFile);
  data.pAttachColumn = command.add_option("--attach-column", data.strAttachColumn,
                                          "the data file's column of each person's files, parted by \";\", "
                                          "relative to its folder, \"/\" or \"\\\" between folders (default: "
                                          "the column named attachments)")
                           ->needs(data.pFile);
  data.pExclude = command.add_option("--exclude", data.exclude,
                                     "a do-not-send list: an address file, or a data file (its address column)")
                      ->needs(data.pFile);
  command.add_flag("--require-values", data.bRequireValues,
                   "refuse to start while a row of the data file leaves a macro the message uses empty")
      ->needs(data.pFile);
  command.add_flag("--allow-unknown-macros", input.bAllowUnknownMacros,
                   "send tokens of the macro form that name no macro of the run (<%SOMETHING%>) as they stand, "
                   "instead of refusing the message");
}

}  // namespace

Command ParseCommandLine(int argc, char** argv) {
  CLI::App app{"solvane: sends one personalised copy of a message to each of its recipients", "solvane"};
  app.set_version_flag("--version", "solvane " SOLVANE_VERSION);
  app.require_subcommand(1);
  app.footer(kExitStatuses);

  SSendArguments send;
  std::string strSmtpUrl;
  std::string strSmtpUser;
  std::string strSmtpPasswordCommand;
  std::string strSmtpTls;
  bool bSmtpInsecure = false;
  int nSmtpTimeout = 60;
  int nSmtpRetryWait = 10;
  std::filesystem::path smtpCa;
  std::string strReportFormat = "utf8";
  CLI::App* pSend = app.add_subcommand("send", "send the message one to one");
  pSend->footer(kExitStatuses);
  SDataOptions sendData;
  AddMessage(*pSend, send.input, sendData);
  pSend->add_option("--store", send.store, "the folder store (default ./solvane-store)");
  pSend->add_option("--data-dir", send.dataFolder,
                    "the folder of options.dat (default $XDG_CONFIG_HOME/solvane or ~/.config/solvane)");
  pSend->add_option("--smtp", strSmtpUrl,
                    "submit over SMTP: smtp://host[:port] (port 25 unless given, STARTTLS; 587 is the usual port "
                    "for submission) or smtps://host[:port] (TLS from the start, port 465 unless given)");
  auto* pUser = pSend->add_option("--smtp-user", strSmtpUser,
                                  "the SMTP login, made only over TLS (or to loopback with --smtp-insecure); the "
                                  "password comes from --smtp-password-command, else from SOLVANE_SMTP_PASSWORD, "
                                  "else it is asked for at the terminal");
  pSend->add_option("--smtp-password-command", strSmtpPasswordCommand,
                    "a command run through /bin/sh whose first line of output is the SMTP password (such as "
                    "'pass show mail/smtp')")
      ->needs(pUser);
  auto* pInsecure = pSend->add_flag("--smtp-insecure", bSmtpInsecure,
                                    "--smtp-tls off and no certificate check (for smtps://), for a test server "
                                    "on loopback only (a login then goes in clear)");
  pSend->add_option("--smtp-tls", strSmtpTls,
                    "smtp:// with STARTTLS: required (the default with --smtp-user: a login never goes in "
                    "clear), try (the default without: TLS when the server offers it), or off (loopback only)")
      ->check(CLI::IsMember({"required", "try", "off"}))
      ->excludes(pInsecure);
  pSend->add_option("--smtp-ca", smtpCa,
                    "PEM certificates trusted for the SMTP server's certificate besides the system's")
      ->excludes(pInsecure);
  pSend->add_option("--smtp-timeout", nSmtpTimeout, "seconds to wait for each reply of the SMTP server (default 60)")
      ->check(CLI::Range(1, 3600));
  pSend->add_option("--smtp-retry-wait", nSmtpRetryWait,
                    "seconds before trying a copy the server deferred (4xx) again; 3 times that before the "
                    "third try (default 10)")
      ->check(CLI::Range(0, 60));
  pSend->add_option("--only-failed", send.onlyFailed,
                    "send only to the addresses of the FAILED rows of this report (not to those whose copy may "
                    "have been delivered, unless --resend-uncertain)");
  pSend->add_option("--resume", send.resume,
                    "send only to the people without a SUCCEEDED line in this journal of an earlier run, and "
                    "go on writing it");
  pSend->add_flag("--send-again", send.bSendAgain,
                  "send to everyone once more, though an earlier run of this message to these people reached "
                  "some of them (without it such a run is found and only the others are offered)")
      ->excludes("--resume");
  pSend->add_option("--max", send.nMax, "send at most this many copies in this run; --resume goes on")
      ->check(CLI::PositiveNumber);
  pSend->add_flag("--resend-uncertain", send.bResendUncertain,
                  "with --only-failed or --resume: also to the people whose copy may have been delivered (no "
                  "reply came after it was sent, or the run died while it was being submitted)");
  auto* pReport = pSend->add_option("--report", send.report,
                                    "save the report in this file, one row a line; an existing file is replaced "
                                    "only when it is a report solvane saved");
  pSend->add_option("--report-format", strReportFormat,
                    "the saved report's form: utf8 (default: UTF-8 text, LF line ends) or utf16 (the add-in's "
                    "UTF-16 file)")
      ->check(CLI::IsMember({"utf8", "utf16"}))
      ->needs(pReport);
  pSend->add_flag("--print-report", send.bPrintReport, "print the report on standard output (UTF-8) as well");
  pSend->add_flag("--yes,-y", send.options.bConfirmed, "send with the options without asking");
  AddOptionChoices(*pSend, send.options);

  SOptionsArguments optionsCommand;
  CLI::App* pOptions = app.add_subcommand(
      "options", "show the five options kept in options.dat, or change them with the flags below (a send's own "
                 "flags apply to that run only)");
  pOptions->add_option("--data-dir", optionsCommand.dataFolder,
                       "the folder of options.dat (default $XDG_CONFIG_HOME/solvane or ~/.config/solvane)");
  AddOptionChoices(*pOptions, optionsCommand.choices);

  SPreviewArguments preview;
  CLI::App* pPreview = app.add_subcommand("preview", "show the first personalised copies without sending");
  SDataOptions previewData;
  AddMessage(*pPreview, preview.input, previewData);
  pPreview->add_option("-n", preview.nCount, "how many copies to show (default 3)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kExitAllSent : kExitBadInput;
  }
  if (pOptions->parsed()) return optionsCommand;
  if (pPreview->parsed()) {
    previewData.Into(preview.input.data);
    return preview;
  }
  sendData.Into(send.input.data);
  send.arrWords.assign(argv + 1, argv + argc);

  send.reportFormat = strReportFormat == "utf16" ? EReportFormat::kUtf16 : EReportFormat::kUtf8;
  if (!strSmtpUrl.empty()) {
    const char* pszPassword = std::getenv(kPasswordVariable);
    send.smtp = SSmtpSettings{strSmtpUrl,
                              strSmtpUser,
                              pszPassword ? pszPassword : "",
                              bSmtpInsecure,
                              std::chrono::seconds(nSmtpTimeout),
                              std::chrono::seconds(nSmtpRetryWait),
                              smtpCa,
                              strSmtpPasswordCommand,
                              strSmtpTls == "required" ? ESmtpTls::kRequired
                              : strSmtpTls == "try"    ? ESmtpTls::kTry
                              : strSmtpTls == "off"    ? ESmtpTls::kOff
                                                       : ESmtpTls::kDefault};
  } else if (!strSmtpUser.empty() || bSmtpInsecure || !smtpCa.empty() || !strSmtpTls.empty()) {
    std::fputs("solvane: error: --smtp-user, --smtp-insecure, --smtp-tls and --smtp-ca go with --smtp\n", stderr);
    return kExitBadInput;
  }
  return send;
}

}  // namespace solvane::cli

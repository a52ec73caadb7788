#include "cli/command_line.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <limits>

namespace solvane::cli {
namespace {

constexpr const char* kPasswordVariable = "SOLVANE_SMTP_PASSWORD";

constexpr const char* kExitStatuses =
    "Exit status: 0 every copy sent; 1 some copies failed or the run was stopped; 2 bad usage or bad input;\n"
    "3 nothing could be sent: the SMTP server could not be reached, TLS failed, or the login was refused\n"
    "or cannot be made.";

// A flag and its opposite, each setting the same choice.
void AddFlagPair(CLI::App& command, const std::string& on, const std::string& off, std::optional<bool>& choice,
                 const std::string& description) {
  auto* pOn = command.add_flag_callback(on, [&choice] { choice = true; }, description);
  auto* pOff = command.add_flag_callback(off, [&choice] { choice = false; }, "the opposite of " + on);
  pOn->excludes(pOff);
}

void AddMessage(CLI::App& command, SMessageArguments& input) {
  command.add_option("MESSAGE", input.message, "the message, an .eml file (RFC 5322 with MIME)")->required();
  command.add_option("--to-file", input.toFile,
                     "an address file (one address per line) for a message that has no recipients");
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
  bool bSmtpInsecure = false;
  int nSmtpTimeout = 60;
  int nSmtpRetryWait = 10;
  std::filesystem::path smtpCa;
  std::string strReportFormat = "utf16";
  CLI::App* pSend = app.add_subcommand("send", "send the message one to one");
  pSend->footer(kExitStatuses);
  AddMessage(*pSend, send.input);
  pSend->add_option("--store", send.store, "the folder store (default ./solvane-store)");
  pSend->add_option("--data-dir", send.dataFolder,
                    "the folder of options.dat (default $XDG_CONFIG_HOME/solvane or ~/.config/solvane)");
  pSend->add_option("--smtp", strSmtpUrl, "submit over SMTP: smtp://host[:port] (STARTTLS) or smtps://host[:port]");
  pSend->add_option("--smtp-user", strSmtpUser,
                    "the SMTP login, made only over TLS (or to loopback with --smtp-insecure); the password is "
                    "read from SOLVANE_SMTP_PASSWORD");
  auto* pInsecure = pSend->add_flag("--smtp-insecure", bSmtpInsecure,
                                    "no TLS and no certificate check, for a test server on loopback only (a "
                                    "login then goes in clear)");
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
  pSend->add_flag("--resend-uncertain", send.bResendUncertain,
                  "with --only-failed or --resume: also to the people whose copy may have been delivered (no "
                  "reply came after it was sent, or the run died while it was being submitted)");
  pSend->add_option("--report", send.report, "save the report (UTF-16, as the add-in saves it) in this file");
  pSend->add_option("--report-format", strReportFormat, "utf16, or text to print the report on standard output too")
      ->check(CLI::IsMember({"utf16", "text"}));
  pSend->add_flag("--yes,-y", send.options.bConfirmed, "send with the options without asking");
  pSend->add_option("--delay", send.options.delaySeconds, "seconds between two recipients (0: no delay)")
      ->check(CLI::Range(0, std::numeric_limits<std::int32_t>::max()));
  AddFlagPair(*pSend, "--delete-sent-copies", "--keep-sent-copies", send.options.deleteSentCopies,
              "leave no copy of the sent messages in Sent Items");
  AddFlagPair(*pSend, "--save-source-to-drafts", "--no-source-action", send.options.saveSourceToDrafts,
              "after sending, the source message is kept in Drafts");
  AddFlagPair(*pSend, "--blank-warning", "--no-blank-warning", send.options.warnBlankContent,
              "refuse a message with a blank subject or content");
  AddFlagPair(*pSend, "--send-prompt", "--no-send-prompt", send.options.promptOnSendButton,
              "the add-in asks when the mail program's own Send would reach several people");

  SPreviewArguments preview;
  CLI::App* pPreview = app.add_subcommand("preview", "show the first personalised copies without sending");
  AddMessage(*pPreview, preview.input);
  pPreview->add_option("-n", preview.nCount, "how many copies to show (default 3)");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? kExitAllSent : kExitBadInput;
  }
  if (pPreview->parsed()) return preview;

  send.bReportText = strReportFormat == "text";
  if (!strSmtpUrl.empty()) {
    const char* pszPassword = std::getenv(kPasswordVariable);
    send.smtp = SSmtpSettings{strSmtpUrl,
                              strSmtpUser,
                              pszPassword ? pszPassword : "",
                              bSmtpInsecure,
                              std::chrono::seconds(nSmtpTimeout),
                              std::chrono::seconds(nSmtpRetryWait),
                              smtpCa};
  } else if (!strSmtpUser.empty() || bSmtpInsecure || !smtpCa.empty()) {
    std::fputs("solvane: error: --smtp-user, --smtp-insecure and --smtp-ca go with --smtp\n", stderr);
    return kExitBadInput;
  }
  return send;
}

}  // namespace solvane::cli

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/app/report_output.h"
#include "cli/data/data_source.h"
#include "cli/smtp/smtp_transport.h"
#include "cli/terminal/options_answer.h"

namespace solvane::cli {

// Where the message's recipients come from, as `solvane send` and `solvane preview` take them.
struct SMessageArguments {
  std::filesystem::path message;
  std::optional<std::filesystem::path> toFile;
  std::optional<SDataSource> data;  // a data file of people, with columns of their own
  bool bAllowUnknownMacros = false;  // send tokens that name no macro of the run as they stand
};

struct SSendArguments {
  SMessageArguments input;
  std::filesystem::path store = "solvane-store";
  std::optional<std::filesystem::path> dataFolder;  // default: $XDG_CONFIG_HOME/solvane, else ~/.config/solvane
  std::optional<SSmtpSettings> smtp;                // default: delivery into the store's Outbox
  std::optional<std::filesystem::path> onlyFailed;  // an earlier report
  std::optional<std::filesystem::path> resume;      // the journal of an earlier run
  bool bResendUncertain = false;  // also to the people whose copy may have been delivered
  bool bSendAgain = false;        // to everyone, though an earlier run of the message reached some
  std::optional<std::size_t> nMax;  // at most this many copies in this run
  std::vector<std::string> arrWords;  // the command as given, for the line that says how to go on
  std::optional<std::filesystem::path> report;
  EReportFormat reportFormat = EReportFormat::kUtf8;
  bool bPrintReport = false;  // print the report on standard output as UTF-8
  SOptionChoices options;
};

struct SPreviewArguments {
  SMessageArguments input;
  std::size_t nCount = 3;
};

// `solvane options`: the five options of the data folder, changed by the choices given.
struct SOptionsArguments {
  std::optional<std::filesystem::path> dataFolder;
  SOptionChoices choices;
};

// The exit statuses of the program.
inline constexpr int kExitAllSent = 0;
inline constexpr int kExitSomeFailed = 1;  // also: nothing sent, or a run stopped early
inline constexpr int kExitBadInput = 2;    // bad usage or input, with one line saying what and where
inline constexpr int kExitCannotSend = 3;  // the SMTP server could not be reached, TLS failed, or no login

}  // namespace solvane::cli

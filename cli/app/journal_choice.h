#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "cli/app/journal_format.h"
#include "cli/terminal/console.h"

namespace solvane::cli {

// The journal a send run writes into, and what it says already when the run resumes it.
struct SJournalChoice {
  std::filesystem::path path;
  std::optional<SJournal> resumed;
};

// The journal given with --resume (it must be of a message with this file name), else an unfinished
// one of this message in the data folder, resumed when the person at the terminal says so (a journal not
// resumed is marked finished, so it is not offered again); without a terminal to ask on, the run is
// refused (CBadInput), as sending to everyone again could give many a second copy. Else a new journal,
// named by the message and the start time. `message` is absolute.
SJournalChoice ChooseJournal(const std::optional<std::filesystem::path>& resume,
                             const std::filesystem::path& dataFolder, const std::filesystem::path& message,
                             std::chrono::system_clock::time_point started, CConsole& console);

}  // namespace solvane::cli

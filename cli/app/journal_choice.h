#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

#include "cli/app/journal_format.h"
#include "cli/terminal/console.h"
#include "state/recipient_list.h"

namespace solvane::cli {

// The journal a send run writes into, whether it resumes that journal, and what earlier runs of the
// same message to the same people say already: nobody they reached gets a copy again.
struct SJournalChoice {
  std::filesystem::path path;
  bool bResumes = false;
  std::optional<SJournal> known;
  // People an earlier run left uncertain whose copy is in the Outbox: known now to have it, and this
  // run's journal is to say so.
  std::unordered_set<std::u16string> setFound;
};

// What a run asks of the data folder's journals.
struct SJournalRequest {
  std::optional<std::filesystem::path> resume;  // --resume JOURNAL
  bool bSendAgain = false;                      // --send-again: everyone once more, on purpose
  bool bOnlyFailed = false;                     // --only-failed: the people are chosen already
  std::filesystem::path dataFolder;
  std::filesystem::path message;  // absolute
  std::string strDigest;          // of the message's and the people's files
  std::chrono::system_clock::time_point started;
  // The store's Outbox, when the copies go there: it settles who is uncertain (outbox_copies.h).
  std::optional<std::filesystem::path> outbox;
};

// The journal given with --resume (it must be of a message with this file name). Else, unless
// bSendAgain, the earlier runs of the same message to the same people, finished, stopped or died: when
// they reached someone of `people` or died, the person at the terminal is asked whether to send only to
// the others (the newest of those journals is then resumed, knowing what all of them say); without a
// terminal, or when the answer is no, the run is refused (CBadInput), as sending to everyone again would
// give them a second copy. A run of --only-failed asks nothing, and leaves out whom they reached. Else a
// new journal, named by the message and the start time. Into the Outbox nobody stays uncertain: a copy
// an earlier journal left in flight is either in the Outbox (the person has it) or not (it was never
// delivered, and goes now).
SJournalChoice ChooseJournal(const SJournalRequest& request, std::span<const std::unique_ptr<SRecipientItem>> people,
                             CConsole& console);

}  // namespace solvane::cli

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace solvane::cli {

// What a send run is about to do, as the question before it tells it: known once its people are.
struct SRunPlan {
  std::size_t nCopies = 0;  // the people this run sends to, after an earlier run's are left out
  std::u16string strSubject{};
  std::string strSender{};  // the envelope sender's address; empty without one
  // Whose copies: the people of an address or data file (as the command line names it), else the
  // message's own recipients, nRecipients of them.
  std::optional<std::filesystem::path> peopleFile{};
  std::size_t nRecipients = 0;
  std::optional<std::string> smtpUrl{};  // delivery over SMTP; without it, into the store's Outbox
  std::filesystem::path store{};
};

// The options of a run that a terminal user feels: its pace, and what it leaves in the store besides.
// The rest are Outlook's (its Drafts, its own Send button) or were applied when the message was read.
struct SRunPace {
  std::int32_t delaySeconds = 0;  // 0: one copy after another
  bool bKeepsSentCopies = false;
};

// The run in words, to follow "Send " or "sending ": `3 copies of "Offer" from tessa@example.org to the
// people of people.txt into ./solvane-store/Outbox, one every 3 s`.
std::string RunPlanText(const SRunPlan& plan, const SRunPace& pace);

}  // namespace solvane::cli

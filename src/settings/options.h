#pragma once

#include <cstdint>

namespace solvane {

// The five user options, one process-wide instance. Values read from the options file are kept as
// they are, whatever their number; the predicates below are the one reading of each.
struct SOptions {
  std::int32_t deleteSentCopies = 1;   // see DeletesSentCopies
  std::int32_t sourceAction = 1;       // 0 none, 1 save the source message to Drafts
  std::int32_t delaySeconds = 0;       // seconds between two recipients; see DelaysSending
  std::int32_t warnBlankContent = 1;   // see WarnsOnBlankContent
  std::int32_t promptOnSendButton = 1; // see PromptsOnSend

  // Sent copies leave nothing in Sent Items.
  constexpr bool DeletesSentCopies() const { return deleteSentCopies > 0; }
  // The send window waits delaySeconds between two recipients.
  constexpr bool DelaysSending() const { return delaySeconds > 0; }
  // An empty subject or body ends the send command.
  constexpr bool WarnsOnBlankContent() const { return warnBlankContent > 0; }
  // Outlook's own Send asks before a message goes to several people as one.
  constexpr bool PromptsOnSend() const { return promptOnSendButton != 0; }
};

}  // namespace solvane

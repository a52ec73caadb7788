#pragma once

#include <cstdint>

namespace solvane {

// The five user options, one process-wide instance. Values read from the options file are kept as
// they are; each reader applies its own test (above 0, 1 or more, not 0).
struct SOptions {
  std::int32_t deleteSentCopies = 1;   // above 0: sent copies leave nothing in Sent Items
  std::int32_t sourceAction = 1;       // 0 none, 1 save the source message to Drafts
  std::int32_t delaySeconds = 0;       // seconds between two recipients; below 1 means no delay
  std::int32_t warnBlankContent = 1;   // 1 or more: an empty subject or body ends the send command
  std::int32_t promptOnSendButton = 1; // not 0: Outlook's own Send asks before a one-to-many send
};

}  // namespace solvane

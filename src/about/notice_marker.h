#pragma once

#include <string_view>

namespace solvane {

namespace os {
class Os;
}

// The user's choice not to see the where-is-the-software notice again: four bytes at a fixed offset of
// the notice state file in the data folder. A file that is missing, cannot be opened or is too short to
// hold them means the notice is due.
bool IsNoticeDue(os::Os& os, std::u16string_view dataFolder);

// Writes the marker into the notice state file when that file exists and can be opened for writing with
// no sharing; otherwise nothing is recorded. No other byte of the file changes, and the file is never
// created.
void RecordNoticeSuppressed(os::Os& os, std::u16string_view dataFolder);

}  // namespace solvane

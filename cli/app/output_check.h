#pragma once

#include <filesystem>

#include "cli/app/arguments.h"
#include "cli/app/run_input.h"

namespace solvane::cli {

// Checks that what a send run writes, the report, the store and the data folder, is none of what it
// reads (the message, the address, data or exclude file, a person's attachment, the report of
// --only-failed, the journal of --resume, the certificates of --smtp-ca) and none of the others, by the
// files themselves: the same device and inode, or for a path that does not exist yet the same canonical
// path. An existing --report file is replaced only when it is a report solvane saved. Throws CBadInput
// saying which is which; run before anything is made or sent.
void CheckOutputs(const SSendArguments& args, const SRunInput& run, const std::filesystem::path& dataFolder);

}  // namespace solvane::cli

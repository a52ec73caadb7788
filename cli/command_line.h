#pragma once

#include <optional>
#include <string>
#include <variant>

#include "cli/app/arguments.h"

namespace solvane::cli {

// What the command line asks for: a command to run, or an exit status after CLI11 has printed the help,
// the version or what is wrong with the arguments.
using Command = std::variant<SSendArguments, SPreviewArguments, SOptionsArguments, int>;

// Reads the arguments; the SMTP password comes from the environment (SOLVANE_SMTP_PASSWORD).
Command ParseCommandLine(int argc, char** argv);

}  // namespace solvane::cli

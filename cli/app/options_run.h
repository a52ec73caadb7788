#pragma once

#include "cli/app/arguments.h"
#include "cli/terminal/console.h"

namespace solvane::cli {

// `solvane options`: sets the options the flags name in the data folder's options.dat, as the add-in's
// Options window would, and prints all five on standard output. Returns the exit status.
int RunOptions(const SOptionsArguments& args, CConsole& console);

}  // namespace solvane::cli

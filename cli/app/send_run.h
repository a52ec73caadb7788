#pragma once

#include "cli/app/arguments.h"
#include "cli/terminal/console.h"

namespace solvane::cli {

// `solvane send`: the message goes through the product's send command, with the options answered from
// the command line, into the folder store, delivered into its Outbox or over SMTP. Returns the exit
// status: every copy sent, some failed (or none sent), or bad input (the store then unchanged).
int RunSend(const SSendArguments& args, CConsole& console);

}  // namespace solvane::cli

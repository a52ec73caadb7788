#pragma once

#include "cli/app/arguments.h"
#include "cli/terminal/console.h"

namespace solvane::cli {

// `solvane preview`: gathers the recipients as a send would and prints the first N personalised copies
// (recipient, subject, body) on standard output, sending nothing and touching no store.
int RunPreview(const SPreviewArguments& args, CConsole& console);

}  // namespace solvane::cli

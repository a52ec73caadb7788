// solvane, the terminal front end: the product's one-to-one sending on a folder store, delivering into
// the store's Outbox or over SMTP. See `solvane --help`.

#include <variant>

#include "cli/app/options_run.h"
#include "cli/app/preview_run.h"
#include "cli/app/send_run.h"
#include "cli/command_line.h"
#include "cli/terminal/console.h"

int main(int argc, char** argv) {
  using namespace solvane::cli;
  const Command command = ParseCommandLine(argc, argv);
  CConsole console;
  if (const auto* pSend = std::get_if<SSendArguments>(&command)) return RunSend(*pSend, console);
  if (const auto* pPreview = std::get_if<SPreviewArguments>(&command)) return RunPreview(*pPreview, console);
  if (const auto* pOptions = std::get_if<SOptionsArguments>(&command)) return RunOptions(*pOptions, console);
  return std::get<int>(command);
}

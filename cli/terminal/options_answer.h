#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "cli/terminal/console.h"
#include "cli/terminal/run_plan.h"
#include "cli/terminal/window_driver.h"
#include "settings/options.h"

namespace solvane::cli {

// What the command line says about the five options; what it leaves out keeps its stored value.
struct SOptionChoices {
  std::optional<bool> deleteSentCopies;
  std::optional<bool> saveSourceToDrafts;
  std::optional<std::int32_t> delaySeconds;  // 0: no delay
  std::optional<bool> warnBlankContent;
  std::optional<bool> promptOnSendButton;
  bool bConfirmed = false;  // --yes: no question on the terminal
};

// Sets the options the choices name; the others keep their values.
void ApplyOptionChoices(SOptions& options, const SOptionChoices& choices);

// Answers the Options window as a person would: sets its controls from the choices, tells on standard
// error what the run will do with them (RunPlanText), asks on the terminal (standard input) whether to go
// on unless confirmed already, and presses OK, which stores and saves them, or Cancel.
class COptionsAnswer final : public IWindowDriver {
 public:
  COptionsAnswer(CConsole& console, SOptionChoices choices, SRunPlan plan)
      : m_console(console), m_choices(choices), m_plan(std::move(plan)) {}

  void OnOpen(ui::Dialog& dialog, CTerminalDialogView& view) override;
  void OnIdle(ui::Dialog&, CTerminalDialogView&) override {}
  void OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) override;
  void OnClose(ui::Dialog&, CTerminalDialogView&, int) override {}

 private:
  // Tells the run as the window's controls now set it, and whether it may go on.
  bool Agreed(const CTerminalDialogView& view);

  CConsole& m_console;
  SOptionChoices m_choices;
  SRunPlan m_plan;
};

}  // namespace solvane::cli

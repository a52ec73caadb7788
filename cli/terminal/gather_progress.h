#pragma once

#include "cli/terminal/console.h"
#include "cli/terminal/window_driver.h"

namespace solvane::cli {

// Watches the gathering window: its progress on standard error when that is a terminal; Ctrl-C presses
// Cancel.
class CGatherProgress final : public IWindowDriver {
 public:
  explicit CGatherProgress(CConsole& console) : m_console(console) {}

  void OnOpen(ui::Dialog&, CTerminalDialogView& view) override { Draw(view); }
  void OnIdle(ui::Dialog&, CTerminalDialogView& view) override { Draw(view); }
  void OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) override;
  void OnClose(ui::Dialog&, CTerminalDialogView& view, int result) override;

 private:
  void Draw(const CTerminalDialogView& view);

  CConsole& m_console;
};

}  // namespace solvane::cli

#pragma once

#include <functional>

#include "cli/terminal/console.h"
#include "cli/terminal/window_driver.h"

namespace solvane::cli {

// Watches the gathering window: its progress on standard error when that is a terminal; Ctrl-C presses
// Cancel. When it closes, the hook (if any) sees its result before the opener does.
class CGatherProgress final : public IWindowDriver {
 public:
  using CloseHook = std::function<void(int result)>;

  CGatherProgress(CConsole& console, CloseHook hook = {}) : m_console(console), m_fnHook(std::move(hook)) {}

  void OnOpen(ui::Dialog&, CTerminalDialogView& view) override { Draw(view); }
  void OnIdle(ui::Dialog&, CTerminalDialogView& view) override { Draw(view); }
  void OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) override;
  void OnClose(ui::Dialog&, CTerminalDialogView& view, int result) override;

 private:
  void Draw(const CTerminalDialogView& view);

  CConsole& m_console;
  CloseHook m_fnHook;
};

}  // namespace solvane::cli

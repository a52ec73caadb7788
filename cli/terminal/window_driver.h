#pragma once

#include "cli/terminal/terminal_view.h"
#include "ui/dialog.h"

namespace solvane::cli {

// What the terminal does with one kind of window in place of a person at a screen: it answers the
// window, shows its progress and presses its buttons. The window's behaviour is the product's own.
class IWindowDriver {
 public:
  virtual ~IWindowDriver() = default;

  // After the window's OnInitDialog.
  virtual void OnOpen(ui::Dialog& dialog, CTerminalDialogView& view) = 0;
  // After each timer tick or command the window handled, while it still shows.
  virtual void OnIdle(ui::Dialog& dialog, CTerminalDialogView& view) = 0;
  // Ctrl-C was pressed while the window showed.
  virtual void OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) = 0;
  // The window has ended with `result`; its controls can still be read.
  virtual void OnClose(ui::Dialog& dialog, CTerminalDialogView& view, int result) = 0;
};

// Clicks a control as a person would; the window hears the command when the control could be clicked.
void Press(ui::Dialog& dialog, CTerminalDialogView& view, int id);
// Sets a check box or radio button by clicking it when it is not as wanted.
void SetCheck(ui::Dialog& dialog, CTerminalDialogView& view, int id, bool bChecked);

}  // namespace solvane::cli

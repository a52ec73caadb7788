/*
 * A click changes the view first; the resulting command, if any, then reaches the dialog.
 */
#include "cli/terminal/window_driver.h"

namespace solvane::cli {

void Press(ui::Dialog& dialog, CTerminalDialogView& view, int id) {
  if (const auto command = view.Click(id)) dialog.OnCommand(*command, view);
}

void SetCheck(ui::Dialog& dialog, CTerminalDialogView& view, int id, bool bChecked) {
  // Clicking a check box flips it, so a matching one is left alone.
  if (view.IsChecked(id) != bChecked) Press(dialog, view, id);
}

}  // namespace solvane::cli

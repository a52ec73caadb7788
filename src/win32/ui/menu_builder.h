#pragma once

#include "ui/dialog_template.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// A menu bar of the table's popups; nothing when the menu cannot be made. The window it is set on
// destroys it.
HMENU BuildMenu(const ui::SMenuTemplate& menu);

}  // namespace solvane::win32

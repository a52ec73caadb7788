#pragma once

#include <vector>

#include "ui/dialog_template.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// The in-memory extended dialog template (DLGTEMPLATEEX and its items) that DialogBoxIndirectParamW
// takes for a window's table: dialog units, the table's font, each control's class and styles, bitmaps
// and icons named by resource number. The menu bar is not part of it: it is added when the window opens.
// The words are in a vector, whose storage is aligned well enough for the template's DWORD fields.
std::vector<WORD> BuildDialogTemplate(const ui::SDialogTemplate& dialogTemplate);

// The Win32 window and extended styles of a table's window.
DWORD DialogStyle(const ui::SDialogTemplate& dialogTemplate);
DWORD DialogExStyle(const ui::SDialogTemplate& dialogTemplate);

}  // namespace solvane::win32

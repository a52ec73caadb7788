#pragma once

#include "ui/dialog.h"
#include "win32/ui/ui_context.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// Shows the window from its table with DialogBoxIndirectParamW, owned by `hOwner` (or nobody), and
// carries its messages to the Dialog until it calls EndDialog. An exception out of a handler ends the
// window with ui::kRunFailed and is thrown again here, once the window is gone: it never crosses the
// system's frames.
int RunModalDialog(ui::Dialog& dialog, HWND hOwner, SUiContext& context);

}  // namespace solvane::win32

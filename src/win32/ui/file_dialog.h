#pragma once

#include <optional>
#include <string>

#include "ui/ui.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

enum class FileDialogKind { kOpen, kSave };

// The common open or save dialog; the chosen full path, or nothing when the user cancelled or the
// choice did not fit in the dialog's maxPathUnits.
std::optional<std::u16string> ChooseFile(FileDialogKind kind, const ui::SFileDialog& dialog, HWND hOwner);

}  // namespace solvane::win32

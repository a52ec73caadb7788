#pragma once

#include "ui/dialog_template.h"

namespace solvane {

// The gathering window: a line of text, a progress bar and Cancel, with no caption.
inline constexpr int kIdGetEmailAddressesDlg = 276;
inline constexpr int kIdGatherProgress = 235;
inline constexpr int kIdGatherCancel = 1063;

const ui::SDialogTemplate& GetEmailAddressesTemplate();

}  // namespace solvane

#pragma once

#include "ui/dialog_template.h"

namespace solvane {

// The Options window and its menu bar.
inline constexpr int kIdOptionsDlg = 203;
inline constexpr int kIdOptionsMenu = 138;

inline constexpr int kIdDeleteSentCopies = 214;
inline constexpr int kIdSourceAction = 220;
inline constexpr int kIdSaveToDrafts = 216;
inline constexpr int kIdDelaySending = 221;
inline constexpr int kIdDelaySeconds = 222;
inline constexpr int kIdDelaySpin = 223;
inline constexpr int kIdWarnBlankContent = 226;
inline constexpr int kIdPromptOnSendButton = 227;
inline constexpr int kIdOptionsOk = 1062;
inline constexpr int kIdOptionsCancel = 1063;

inline constexpr int kIdMenuWebSite = 32778;
inline constexpr int kIdMenuSupport = 32786;
inline constexpr int kIdMenuAbout = 32777;

// The spin control's range; a typed delay may go beyond it.
inline constexpr int kDelaySpinMaximum = 999999;

const ui::SDialogTemplate& OptionsTemplate();

}  // namespace solvane

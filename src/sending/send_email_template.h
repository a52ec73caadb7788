#pragma once

#include "ui/dialog_template.h"

namespace solvane {

// The send window: progress, four counters, the report list and three buttons. It has a caption bar
// but no close box, so that only Close, enabled once no run is active, ends it.
inline constexpr int kIdSendEmailDlg = 204;
inline constexpr int kIdSendProgress = 228;
inline constexpr int kIdSendTotal = 237;
inline constexpr int kIdSendSent = 238;
inline constexpr int kIdSendSucceeded = 239;
inline constexpr int kIdSendFailed = 240;
inline constexpr int kIdSendStop = 233;
inline constexpr int kIdSendSaveReport = 229;
inline constexpr int kIdSendClose = 230;

const ui::SDialogTemplate& SendEmailTemplate();

}  // namespace solvane

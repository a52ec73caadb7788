/*
 * Describes the send window's layout as constant data, a control table inside one dialog template,
 * and hands it out by reference.
 */
#include "sending/send_email_template.h"

#include "sending/report.h"

namespace solvane {

namespace {

using ui::ControlKind;
using ui::ControlStyle;

// The dialog rewrites each counter's whole text, prefix included, so a prefix changed here must
// change there too. Rectangles are x, y, width, height: the last button ends at 300 + 78 = 378,
// leaving a margin of 12 in the width of 390.
constexpr ui::SControlTemplate kControls[] = {
    {kIdSendProgress, ControlKind::kProgressBar, u"", {12, 12, 366, 10}},
    {kIdSendTotal, ControlKind::kStaticText, u"Total: ", {12, 27, 84, 8}},
    {kIdSendSent, ControlKind::kStaticText, u"Send: ", {102, 27, 78, 8}},
    {kIdSendSucceeded, ControlKind::kStaticText, u"Succeeded: ", {186, 27, 96, 8}},
    {kIdSendFailed, ControlKind::kStaticText, u"Failed: ", {288, 27, 90, 8}},
    kReportListControl,
    {kIdSendStop, ControlKind::kPushButton, u"S&top", {120, 213, 78, 14}, ControlStyle::kTabStop},
    {kIdSendSaveReport, ControlKind::kPushButton, u"&Save Report...", {210, 213, 78, 14}, ControlStyle::kTabStop},
    {kIdSendClose, ControlKind::kPushButton, u"&Close", {300, 213, 78, 14}, ControlStyle::kTabStop},
};

constexpr ui::SDialogTemplate kTemplate{
    kIdSendEmailDlg, u"Solvane using Outlook", 390, 239, ui::WindowStyle::kCaption | ui::WindowStyle::kModalFrame,
    kControls,
};

}  // namespace

// The template has static storage, so the reference stays valid after any dialog is gone.
const ui::SDialogTemplate& SendEmailTemplate() { return kTemplate; }

}  // namespace solvane

/*
 * Describes the gathering window as constant data and returns a reference to that one static
 * template, so the reference stays valid after the call.
 */
#include "sending/get_email_addresses_template.h"

namespace solvane {

namespace {

using ui::ControlKind;
using ui::ControlStyle;

// The bar runs from 12 to 348 across the 360-wide window, leaving margins of 12.
constexpr ui::SControlTemplate kControls[] = {
    {ui::kNoControlId, ControlKind::kStaticText,
     u"Removing duplicate email addresses from the recipients of the email...", {12, 12, 347, 8}},
    {kIdGatherProgress, ControlKind::kProgressBar, u"", {12, 24, 336, 10}, ControlStyle::kBorder},
    {kIdGatherCancel, ControlKind::kPushButton, u"&Cancel", {138, 48, 82, 14}, ControlStyle::kTabStop},
};

constexpr ui::SDialogTemplate kTemplate{
    kIdGetEmailAddressesDlg, u"", 360, 73, ui::WindowStyle::kModalFrame, kControls,
};

}  // namespace

const ui::SDialogTemplate& GetEmailAddressesTemplate() { return kTemplate; }

}  // namespace solvane

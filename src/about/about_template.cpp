/*
 * Holds the About box's layout as constant data: a table of controls, and a template that joins it
 * to the window's size, style and font, which the accessor at the end returns by reference.
 */
#include "about/about_template.h"

#include "about/maker.h"
#include "ui/dialog.h"

namespace solvane {

namespace {

using ui::ControlKind;
using ui::ControlStyle;

// The three links and OK carry ids; the other controls share kNoControlId, so an id cannot tell
// them apart. Rectangles are left, top, width, height: OK has 110 + 50 + 110 = 270, the template's
// width, which centres it.
constexpr ui::SControlTemplate kControls[] = {
    {ui::kNoControlId, ControlKind::kIcon, u"", {15, 15, 20, 20}, ControlStyle::kNone, kIdAddinIcon},
    {ui::kNoControlId, ControlKind::kStaticText, u"Solvane using Outlook", {65, 15, 190, 8}},
    {ui::kNoControlId, ControlKind::kStaticText, u"Tessaly Software:", {65, 51, 175, 8}},
    {kIdWebLink, ControlKind::kLink, kMakerWebAddress, {34, 62, 199, 8}, ControlStyle::kCentered},
    {ui::kNoControlId, ControlKind::kStaticText, u"Support E-mail:", {65, 78, 169, 8}},
    {kIdEmailLink, ControlKind::kLink, kMakerSupportEmail, {29, 87, 198, 8}, ControlStyle::kCentered},
    {ui::kNoControlId, ControlKind::kGroupBox, u"", {12, 108, 246, 87}},
    {kIdLicenseLink, ControlKind::kLink, u"License", {18, 118, 234, 8}, ControlStyle::kCentered},
    {ui::kIdOk, ControlKind::kDefaultPushButton, u"O&K", {110, 206, 50, 15}, ControlStyle::kTabStop},
};

// The system menu style gives the caption its close box.
constexpr ui::SDialogTemplate kTemplate{
    kIdAboutDlg,
    u"About",
    270,
    233,
    ui::WindowStyle::kCaption | ui::WindowStyle::kSystemMenu | ui::WindowStyle::kModalFrame |
        ui::WindowStyle::kForeground,
    kControls,
    nullptr,
    u"MS Sans Serif",
    8,
};

}  // namespace

const ui::SDialogTemplate& AboutTemplate() { return kTemplate; }

}  // namespace solvane

/*
 * Describes the Options window as constant data: a table of controls, a menu bar and the dialog
 * template that ties them together, handed out by one accessor. No setting is read or stored here;
 * the ids in the header connect the entries to the code that works with the window. The menu
 * tables build on one another and the template refers to both menu and controls, so it has to come
 * last.
 */
#include "settings/options_template.h"

namespace solvane {

namespace {

using ui::ControlKind;
using ui::ControlStyle;

// Multi-line lets a long caption wrap, which is why the check boxes are 18 units high while a
// one-line text is 8.
constexpr std::uint32_t kCheck = ControlStyle::kMultiLine | ControlStyle::kTabStop;

// Rectangles are left, top, width, height: a group box at 12 that is 294 wide ends at 306, leaving
// a margin of 12 in the 318-wide window. The edit ends at 174 + 36 = 210, where the spin control
// starts, so move the two together.
constexpr ui::SControlTemplate kControls[] = {
    {ui::kNoControlId, ControlKind::kGroupBox, u"After sending", {12, 12, 294, 72}},
    {kIdDeleteSentCopies, ControlKind::kCheckBox,
     u"Permanently delete the sent email copies from Sent Items folder after sending them", {24, 24, 276, 18},
     kCheck | ControlStyle::kGroupStart},
    {kIdSourceAction, ControlKind::kCheckBox,
     u"The following action should be applied to the source email after sending", {24, 46, 276, 18}, kCheck},
    {kIdSaveToDrafts, ControlKind::kRadioButton, u"Save to Drafts folder", {36, 66, 264, 10},
     ControlStyle::kGroupStart | ControlStyle::kTabStop},
    {ui::kNoControlId, ControlKind::kGroupBox, u"Throttle sending speed", {12, 90, 294, 60}},
    {kIdDelaySending, ControlKind::kCheckBox,
     u"Delay sending to avoid overloading your ISP (for larger mailings)", {24, 103, 276, 18},
     kCheck | ControlStyle::kGroupStart},
    {ui::kNoControlId, ControlKind::kStaticText, u"Send message to one recipient every ", {18, 125, 150, 8},
     ControlStyle::kRightAligned},
    {kIdDelaySeconds, ControlKind::kEdit, u"", {174, 122, 36, 14},
     ControlStyle::kNumberOnly | ControlStyle::kRightAligned | ControlStyle::kBorder | ControlStyle::kTabStop},
    {kIdDelaySpin, ControlKind::kUpDown, u"", {210, 122, 11, 14}},
    {ui::kNoControlId, ControlKind::kStaticText, u"seconds", {216, 125, 84, 8}},
    {ui::kNoControlId, ControlKind::kGroupBox, u"Other options", {12, 157, 294, 54}},
    {kIdWarnBlankContent, ControlKind::kCheckBox,
     u"Warn if there is a blank subject or content in the source email", {24, 167, 276, 18}, kCheck},
    {kIdPromptOnSendButton, ControlKind::kCheckBox,
     u"Prompt if you click on Send button (not Send Email to Each Person button)", {24, 189, 276, 18}, kCheck},
    // Enter presses O&K, so it stores and saves like a click; Escape and the close box send Cancel.
    {kIdOptionsOk, ControlKind::kDefaultPushButton, u"O&K", {66, 226, 72, 14},
     ControlStyle::kGroupStart | ControlStyle::kTabStop},
    {kIdOptionsCancel, ControlKind::kPushButton, u"&Cancel", {180, 226, 72, 14}, ControlStyle::kTabStop},
};

// For the separator, kMenuSeparator takes the place of a command id and the caption stays empty.
constexpr ui::SMenuItem kMenuItems[] = {
    {u"Web Site", kIdMenuWebSite},
    {u"Support", kIdMenuSupport},
    {u"", ui::kMenuSeparator},
    {u"About", kIdMenuAbout},
};
constexpr ui::SMenuPopup kMenuPopups[] = {{u"Menu", kMenuItems}};
constexpr ui::SMenuTemplate kMenu{kIdOptionsMenu, kMenuPopups};

constexpr ui::SDialogTemplate kTemplate{
    kIdOptionsDlg,
    u"Options...",
    318,
    255,
    ui::WindowStyle::kCaption | ui::WindowStyle::kSystemMenu | ui::WindowStyle::kModalFrame |
        ui::WindowStyle::kTopmost | ui::WindowStyle::kForeground,
    kControls,
    &kMenu,
};

}  // namespace

// The reference stays valid for the whole run, because the template and the menu it points to have
// static storage.
const ui::SDialogTemplate& OptionsTemplate() { return kTemplate; }

}  // namespace solvane

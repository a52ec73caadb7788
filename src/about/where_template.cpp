/*
 * Builds the templates of both notice variants from one control list, so that they differ only in
 * dialog id, size, rectangles and picture. Each layout is turned into its controls by
 * NoticeControls at compile time, and each template then takes the finished array.
 */
#include "about/where_template.h"

#include <array>

namespace solvane {

namespace {

using ui::ControlKind;
using ui::ControlStyle;

// Where each control of a variant sits and which picture it shows.
struct SNoticeLayout {
  ui::SDialogRect group;
  ui::SDialogRect picture;
  int bitmapId;
  ui::SDialogRect dontShowAgain;
  ui::SDialogRect ok;
};

// Both variants get the same ids for the check box and OK, which is what lets one dialog class
// handle either window. A layout's initialisers must follow the field order, since four of the
// five are rectangles and a swap would still compile.
constexpr std::array<ui::SControlTemplate, 4> NoticeControls(const SNoticeLayout& layout) {
  return {{
      {ui::kNoControlId, ControlKind::kGroupBox, u"Where is the software", layout.group},
      {ui::kNoControlId, ControlKind::kPicture, u"", layout.picture, ControlStyle::kNone, layout.bitmapId},
      {kIdWhereDontShowAgain, ControlKind::kCheckBox, u"Please do not show me this window again", layout.dontShowAgain,
       ControlStyle::kTabStop},
      {kIdWhereOk, ControlKind::kDefaultPushButton, u"O&K", layout.ok, ControlStyle::kTabStop},
  }};
}

// The group box is inset by 12 on both sides: 12 + 270 + 12 = 294, the width of kWhereTemplate. It
// ends at 6 + 168 = 174, and the check box starts 6 below, at 180.
constexpr auto kWhereControls =
    NoticeControls({{12, 6, 270, 168}, {24, 24, 247, 138}, kIdWhereBitmap, {12, 180, 270, 10}, {111, 204, 72, 14}});
// The same margins on a wider window: 12 + 306 + 12 = 330, with the group ending at 198 and the
// check box at 204. Changing a width here means changing the template's too.
constexpr auto kWhere2007Controls = NoticeControls(
    {{12, 6, 306, 192}, {24, 22, 281, 164}, kIdWhere2007Bitmap, {12, 204, 306, 10}, {128, 227, 72, 14}});

// A caption bar but no system menu, so there is no close box.
constexpr std::uint32_t kNoticeStyle =
    ui::WindowStyle::kCaption | ui::WindowStyle::kModalFrame | ui::WindowStyle::kForeground;

constexpr ui::SDialogTemplate kWhereTemplate{
    kIdWhereDlg, u"Solvane using Outlook", 294, 233, kNoticeStyle, kWhereControls, nullptr, u"MS Sans Serif", 8,
};
constexpr ui::SDialogTemplate kWhere2007Template{
    kIdWhere2007Dlg, u"Solvane using Outlook", 330, 257, kNoticeStyle, kWhere2007Controls, nullptr, u"MS Sans Serif", 8,
};

}  // namespace

const ui::SDialogTemplate& WhereTemplate() { return kWhereTemplate; }
const ui::SDialogTemplate& Where2007Template() { return kWhere2007Template; }

}  // namespace solvane

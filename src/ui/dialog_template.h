#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace solvane::ui {

// A control that the window's behaviour never addresses (labels, group boxes, pictures).
inline constexpr int kNoControlId = -1;

enum class ControlKind {
  kStaticText,
  kPushButton,
  kDefaultPushButton,  // the button that Enter activates
  kCheckBox,           // automatic two-state: a click toggles it before the window hears of it
  kRadioButton,        // automatic: a click checks it and clears the other radio buttons of its group
  kGroupBox,
  kEdit,
  // Spin control on the right edge of the control just before it in the table (its buddy), arrow keys
  // active; it writes its position into the buddy as a decimal number.
  kUpDown,
  kProgressBar,
  kListView,  // report view: columns, one line per row with a small image
  kPicture,   // static showing the bitmap resource named by resourceId
  kIcon,      // static showing the icon resource named by resourceId
  kLink,      // static text drawn in blue; its window reacts to the pointer over it
};

// Control styles, combined with |.
struct ControlStyle {
  enum : std::uint32_t {
    kNone = 0,
    kGroupStart = 1u << 0,  // starts a group: radio buttons up to the next group start belong together
    kTabStop = 1u << 1,
    kBorder = 1u << 2,
    kRightAligned = 1u << 3,
    kCentered = 1u << 4,
    kNumberOnly = 1u << 5,     // an edit that refuses typed characters other than digits (pasting is not checked)
    kMultiLine = 1u << 6,      // a button whose text wraps onto several lines
    kFullRowSelect = 1u << 7,  // a list view that selects whole rows
    kDisabled = 1u << 8,       // starts disabled
    kHidden = 1u << 9,         // starts hidden
  };
};

// Window styles, combined with |. A template's window is never resizable.
struct WindowStyle {
  enum : std::uint32_t {
    kNone = 0,
    kCaption = 1u << 0,     // a caption bar
    kSystemMenu = 1u << 1,  // system menu and close box; the close box sends kIdCancel
    kModalFrame = 1u << 2,
    kTopmost = 1u << 3,     // kept above all other windows
    kForeground = 1u << 4,  // brought to the foreground when it opens
  };
};

// Position and size in dialog units.
struct SDialogRect {
  int x;
  int y;
  int width;
  int height;
};

struct SControlTemplate {
  int id;
  ControlKind kind;
  std::u16string_view text;
  SDialogRect rect;
  std::uint32_t style = ControlStyle::kNone;
  int resourceId = 0;  // the bitmap of a kPicture, the icon of a kIcon
};

// A menu command; kMenuSeparator as command id draws a separator line.
inline constexpr int kMenuSeparator = 0;

struct SMenuItem {
  std::u16string_view text;
  int commandId;
};

struct SMenuPopup {
  std::u16string_view text;
  std::span<const SMenuItem> items;
};

// A menu bar: its commands reach the window as OnCommand with the command id.
struct SMenuTemplate {
  int id;
  std::span<const SMenuPopup> popups;
};

struct SDialogTemplate {
  int id;
  std::u16string_view caption;
  int width;  // dialog units
  int height;
  std::uint32_t style;
  std::span<const SControlTemplate> controls;
  const SMenuTemplate* menu = nullptr;
  std::u16string_view fontName = u"MS Shell Dlg";
  int fontPointSize = 8;
};

}  // namespace solvane::ui

/*
 * Provides a dialog whose reactions are set by the test, and ready-made templates to open it with.
 * Each event goes to a std::function member if one is set, while commands and button releases are
 * also recorded for later checks. The form namespace builds its templates from constant arrays:
 * controls and menu are defined first, and the dialog templates then refer to them. Tests find
 * controls through the ids declared there.
 */
#pragma once

#include <functional>
#include <vector>

#include "ui/dialog.h"

namespace solvane::sim {

// A window whose behaviour a test fills in; without a command handler, kIdOk and kIdCancel end it.
class TestDialog final : public ui::Dialog {
 public:
  // Only the address is kept, so the template must outlive the dialog; the constants in form do, a
  // temporary would not.
  explicit TestDialog(const ui::SDialogTemplate& dialogTemplate) : m_pTemplate(&dialogTemplate) {}

  const ui::SDialogTemplate& Template() const override { return *m_pTemplate; }

  void OnInitDialog(ui::DialogView& view) override {
    // Calling an empty std::function throws, so an unset hook is skipped.
    if (m_onInit) {
      m_onInit(view);
    }
  }

  void OnCommand(int id, ui::DialogView& view) override {
    // Recorded before the handler runs, so the handler already finds its own command in the list,
    // and commands that end the dialog are kept too.
    m_arrCommands.push_back(id);
    // A handler replaces the default wholly: once it is set, it has to call EndDialog itself, for
    // OK and Cancel as well.
    if (m_onCommand) {
      m_onCommand(id, view);
    } else if (id == ui::kIdOk || id == ui::kIdCancel) {
      view.EndDialog(id);
    }
  }

  void OnTimer(unsigned id, ui::DialogView& view) override {
    if (m_onTimer) {
      m_onTimer(id, view);
    }
  }

  void OnMouseMove(ui::SPoint point, ui::DialogView& view) override {
    if (m_onMouseMove) {
      m_onMouseMove(point, view);
    }
  }

  void OnLeftButtonUp(ui::SPoint point, ui::DialogView&) override { m_arrButtonUps.push_back(point); }

  std::function<void(ui::DialogView&)> m_onInit;
  std::function<void(int, ui::DialogView&)> m_onCommand;
  std::function<void(unsigned, ui::DialogView&)> m_onTimer;
  std::function<void(ui::SPoint, ui::DialogView&)> m_onMouseMove;
  std::vector<int> m_arrCommands;
  std::vector<ui::SPoint> m_arrButtonUps;

 private:
  const ui::SDialogTemplate* m_pTemplate;
};

// A window with one control of every kind the tests drive.
namespace form {

// Ids 101 to 111 follow the order of kControls, which makes a missing entry easy to spot.
inline constexpr int kCheck = 101;
inline constexpr int kRadioOne = 102;
inline constexpr int kRadioTwo = 103;
inline constexpr int kRadioOtherGroup = 104;
inline constexpr int kEdit = 105;
inline constexpr int kSpin = 106;
inline constexpr int kProgress = 107;
inline constexpr int kList = 108;
inline constexpr int kLink = 109;
inline constexpr int kDisabled = 110;
inline constexpr int kOpenInner = 111;
inline constexpr int kDefault = 120;
inline constexpr int kMenuAbout = 32777;

using ui::ControlKind;
using ui::ControlStyle;

// The order matters for the radio buttons: a group runs from one kGroupStart to the next. One and
// Two therefore form a group, Other begins a second, and the flag on the edit field ends that one.
inline constexpr ui::SControlTemplate kControls[] = {
    {ui::kNoControlId, ControlKind::kGroupBox, u"Group", {6, 6, 200, 110}},
    {kCheck, ControlKind::kCheckBox, u"Check", {12, 12, 100, 10}, ControlStyle::kTabStop},
    {kRadioOne, ControlKind::kRadioButton, u"One", {12, 24, 100, 10}, ControlStyle::kGroupStart},
    {kRadioTwo, ControlKind::kRadioButton, u"Two", {12, 36, 100, 10}},
    {kRadioOtherGroup, ControlKind::kRadioButton, u"Other", {12, 48, 100, 10}, ControlStyle::kGroupStart},
    {kEdit, ControlKind::kEdit, u"", {12, 60, 40, 14}, ControlStyle::kNumberOnly | ControlStyle::kGroupStart},
    {kSpin, ControlKind::kUpDown, u"", {52, 60, 11, 14}},
    {kProgress, ControlKind::kProgressBar, u"", {12, 78, 180, 10}, ControlStyle::kBorder},
    {kList, ControlKind::kListView, u"", {12, 90, 180, 40}, ControlStyle::kFullRowSelect},
    {kLink, ControlKind::kLink, u"example.test", {40, 134, 120, 8}, ControlStyle::kCentered},
    {kDisabled, ControlKind::kPushButton, u"Off", {12, 146, 40, 14}, ControlStyle::kDisabled},
    {kOpenInner, ControlKind::kPushButton, u"Inner", {56, 146, 40, 14}},
    {kDefault, ControlKind::kDefaultPushButton, u"O&K", {100, 146, 40, 14}},
    {ui::kIdCancel, ControlKind::kPushButton, u"&Cancel", {144, 146, 40, 14}},
};

// About must stay at index 2, behind the separator, because the static_assert below looks for it
// there.
inline constexpr ui::SMenuItem kMenuItems[] = {{u"Web Site", 32778}, {u"", ui::kMenuSeparator}, {u"About", kMenuAbout}};
inline constexpr ui::SMenuPopup kMenuPopups[] = {{u"Menu", kMenuItems}};
inline constexpr ui::SMenuTemplate kMenu{138, kMenuPopups};

// The template points to kMenu rather than holding a copy, so the menu has to be a constant with
// static lifetime.
inline constexpr ui::SDialogTemplate kTemplate{300,      u"Form", 210, 170, ui::WindowStyle::kCaption | ui::WindowStyle::kSystemMenu,
                                               kControls, &kMenu};

// The same window without a close box, menu or default button.
inline constexpr ui::SControlTemplate kPlainControls[] = {
    {ui::kIdCancel, ControlKind::kPushButton, u"&Cancel", {12, 12, 40, 14}},
};
inline constexpr ui::SDialogTemplate kPlainTemplate{301, u"", 100, 40, ui::WindowStyle::kModalFrame, kPlainControls};

// Adding or removing a control or moving the About item stops the build here, so the numbers have
// to change along with the arrays.
static_assert(kTemplate.controls.size() == 14 && kTemplate.menu->popups[0].items[2].commandId == kMenuAbout);

}  // namespace form

}  // namespace solvane::sim

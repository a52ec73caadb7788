/*
 * Gives tests a dialog whose behaviour they script, and three constant templates to run it on. A
 * test picks a template from `form`, builds a TestDialog over it, sets the handlers it needs
 * before the window runs, and afterwards reads the recorded events from the public vectors. Events
 * are recorded before a handler runs, so a handler already finds its own event at the back of the
 * vector. Two of the templates share one control table and differ in window style, menu and font.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "ui/dialog.h"

namespace solvane::conformance {

// A window whose behaviour a test fills in. kIdOk, kIdCancel and any command without a handler of its
// own end it with the command's id; every command, tick and pointer event is recorded.
class TestDialog final : public ui::Dialog {
 public:
  // Keeps the template's address and copies nothing, so the template must outlive the dialog. The
  // constants in `form` have static storage and meet this; a temporary would not.
  explicit TestDialog(const ui::SDialogTemplate& dialogTemplate) : m_pTemplate(&dialogTemplate) {}

  const ui::SDialogTemplate& Template() const override { return *m_pTemplate; }

  void OnInitDialog(ui::DialogView& view) override {
    // Calling an empty std::function throws std::bad_function_call, so an unset handler has to be
    // skipped.
    if (m_onInit) m_onInit(view);
  }
  void OnCommand(int id, ui::DialogView& view) override {
    m_arrCommands.push_back(id);
    // Once set, m_onCommand gets every id, kIdOk and kIdCancel included, and this method no longer
    // ends the window: the handler must call EndDialog itself when it wants that.
    if (m_onCommand) {
      m_onCommand(id, view);
    } else {
      view.EndDialog(id);
    }
  }
  void OnTimer(unsigned id, ui::DialogView& view) override {
    m_arrTimers.push_back(id);
    if (m_onTimer) m_onTimer(id, view);
  }
  void OnMouseMove(ui::SPoint point, ui::DialogView& view) override {
    m_arrMoves.push_back(point);
    if (m_onMouseMove) m_onMouseMove(point, view);
  }
  void OnLeftButtonUp(ui::SPoint point, ui::DialogView&) override { m_arrButtonUps.push_back(point); }
  void OnDestroy(ui::DialogView& view) override {
    if (m_onDestroy) m_onDestroy(view);
  }

  std::function<void(ui::DialogView&)> m_onInit;
  std::function<void(int, ui::DialogView&)> m_onCommand;
  std::function<void(unsigned, ui::DialogView&)> m_onTimer;
  std::function<void(ui::SPoint, ui::DialogView&)> m_onMouseMove;
  std::function<void(ui::DialogView&)> m_onDestroy;
  // These four fill in arrival order and are not cleared here, so a dialog object shown twice
  // holds the events of both runs.
  std::vector<int> m_arrCommands;
  std::vector<unsigned> m_arrTimers;
  std::vector<ui::SPoint> m_arrMoves;
  std::vector<ui::SPoint> m_arrButtonUps;

 private:
  const ui::SDialogTemplate* m_pTemplate;
};

// A window with one control of every kind, and a menu bar; and two plainer ones.
namespace form {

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
inline constexpr int kHidden = 111;
inline constexpr int kLabel = 112;
inline constexpr int kPush = 113;
inline constexpr int kDefault = 120;
inline constexpr int kMenuWebSite = 32771;
inline constexpr int kMenuAbout = 32777;

using ui::ControlKind;
using ui::ControlStyle;

// Order matters for the radio buttons: kGroupStart opens a group that runs until the next one, so
// One and Two belong together and Other group stands apart. Rectangles are x, y, width, height:
// the edit starts at 150 and is 40 wide, so the up-down at 190 touches its right edge.
inline constexpr ui::SControlTemplate kControls[] = {
    {ui::kNoControlId, ControlKind::kGroupBox, u"Group", {6, 6, 200, 62}},
    {kCheck, ControlKind::kCheckBox, u"Check", {12, 16, 90, 10}, ControlStyle::kTabStop | ControlStyle::kGroupStart},
    {kRadioOne, ControlKind::kRadioButton, u"One", {12, 28, 90, 10}, ControlStyle::kGroupStart},
    {kRadioTwo, ControlKind::kRadioButton, u"Two", {12, 40, 90, 10}},
    {kRadioOtherGroup, ControlKind::kRadioButton, u"Other group", {12, 52, 90, 10}, ControlStyle::kGroupStart},
    {kLabel, ControlKind::kStaticText, u"Every ", {110, 18, 40, 8}, ControlStyle::kRightAligned},
    {kEdit, ControlKind::kEdit, u"", {150, 16, 40, 14},
     ControlStyle::kNumberOnly | ControlStyle::kBorder | ControlStyle::kTabStop},
    {kSpin, ControlKind::kUpDown, u"", {190, 16, 11, 14}},
    {kProgress, ControlKind::kProgressBar, u"", {6, 74, 200, 10}},
    {kList, ControlKind::kListView, u"", {6, 90, 200, 60},
     ControlStyle::kBorder | ControlStyle::kFullRowSelect | ControlStyle::kTabStop},
    {kLink, ControlKind::kLink, u"www.example.com", {6, 156, 200, 8}, ControlStyle::kCentered},
    {kDisabled, ControlKind::kPushButton, u"Disabled", {6, 170, 60, 14}, ControlStyle::kDisabled},
    {kHidden, ControlKind::kPushButton, u"Hidden", {70, 170, 60, 14}, ControlStyle::kHidden},
    {kPush, ControlKind::kPushButton, u"&Push", {6, 190, 60, 14}, ControlStyle::kTabStop},
    {kDefault, ControlKind::kDefaultPushButton, u"O&K", {76, 190, 60, 14}, ControlStyle::kTabStop},
    {ui::kIdCancel, ControlKind::kPushButton, u"&Cancel", {146, 190, 60, 14}, ControlStyle::kTabStop},
};

inline constexpr ui::SMenuItem kMenuItems[] = {
    {u"Web Site", kMenuWebSite},
    {u"", ui::kMenuSeparator},
    {u"About", kMenuAbout},
};
inline constexpr ui::SMenuPopup kMenuPopups[] = {{u"Menu", kMenuItems}};
inline constexpr ui::SMenuTemplate kMenu{138, kMenuPopups};

// kSystemMenu is what brings the close box; the styles of the other two templates leave it out.
inline constexpr std::uint32_t kWindowStyle =
    ui::WindowStyle::kCaption | ui::WindowStyle::kSystemMenu | ui::WindowStyle::kModalFrame;

// The width leaves equal margins: controls start at 6 and the widest end at 6 + 200 = 206 of 212.
// Font name and size are left to the struct's defaults.
inline constexpr ui::SDialogTemplate kTemplate{
    900, u"Every Control", 212, 210, kWindowStyle, kControls, &kMenu,
};

// The same without a system menu, so without a close box.
inline constexpr ui::SDialogTemplate kNoCloseBoxTemplate{
    901, u"No Close Box", 212, 210, ui::WindowStyle::kCaption | ui::WindowStyle::kModalFrame, kControls,
    nullptr, u"MS Sans Serif", 8,
};

// A window of one button, without a close box, a menu or a default button.
inline constexpr ui::SControlTemplate kPlainControls[] = {
    {ui::kIdCancel, ControlKind::kPushButton, u"&Cancel", {12, 12, 40, 14}},
};
inline constexpr ui::SDialogTemplate kPlainTemplate{
    902, u"Plain", 100, 40, ui::WindowStyle::kCaption | ui::WindowStyle::kModalFrame, kPlainControls,
};

}  // namespace form

}  // namespace solvane::conformance

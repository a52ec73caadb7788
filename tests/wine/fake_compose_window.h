#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win32/windows_api.h"

namespace solvane::wine {

// One control of a command bar, as its window draws it.
struct SFakeBarButton {
  std::wstring strCaption;
  int nStyle = 0;  // an MsoButtonStyle: the caption shows with msoButtonCaption or msoButtonIconAndCaption
  bool bBeginGroup = false;
  bool bEnabled = false;
  bool bVisible = false;
  std::function<void()> onPress;
};

// One command bar of a window: drawn only while visible.
struct SFakeBar {
  bool bVisible = false;
  std::vector<SFakeBarButton> arrButtons;
};

// The window of a compose inspector as Outlook shows it: a top-level window titled with the message's
// subject and " - Message", a toolbar (comctl32's ToolbarWindow32, text buttons) for each visible
// command bar, stacked at the top, and below them the body in an edit control with the cursor at its
// start. It lives on the thread that made it, which must pump its messages. Pressing a toolbar button
// runs that button's onPress from the window's own message, after the toolbar has finished with the
// click, so a command that closes the window does not pull the toolbar away under its own feet.
class FakeComposeWindow {
 public:
  // `cascade` offsets the window from the earlier ones; `onBodyChange` gets the body after each edit.
  FakeComposeWindow(const std::wstring& subject, const std::wstring& body, int cascade,
                    std::function<void(const std::wstring&)> onBodyChange);
  ~FakeComposeWindow();
  FakeComposeWindow(const FakeComposeWindow&) = delete;
  FakeComposeWindow& operator=(const FakeComposeWindow&) = delete;

  HWND Handle() const { return m_hWnd; }
  // Draws these bars in place of the ones drawn so far.
  void ShowBars(const std::vector<SFakeBar>& bars);
  // Puts the window in front of the others, as it is when Outlook reports it activated.
  void BringToFront();
  // Pastes the clipboard's text at the body's cursor, as the built-in Paste command does.
  void Paste();

 private:
  // The window class, registered at the first call.
  static const wchar_t* WindowClass();
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  HWND MakeToolbar(const SFakeBar& bar);
  void Layout();

  HWND m_hWnd = nullptr;
  HWND m_hBody = nullptr;
  std::vector<HWND> m_arrToolbars;
  std::vector<std::function<void()>> m_arrPresses;  // by command id, from kFirstCommand on
  std::function<void(const std::wstring&)> m_fnBodyChange;
};

}  // namespace solvane::wine

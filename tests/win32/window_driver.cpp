/*
 * Finds, reads and operates windows for the tests by sending messages and polling. WindowDriver
 * joins the pieces: its thread waits for a dialog by caption, runs the test's script on it and
 * ends a dialog that stays open, so that the modal call behind it can return. The timed waits
 * share WaitUntil, whose pause either sleeps or handles the calling thread's messages. Sent
 * messages return only when the window has handled them, so a caller can check their effect at
 * once.
 */
#include "window_driver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ui/dialog.h"

namespace solvane::win32::testing {

namespace {

void PauseAWhile() { std::this_thread::sleep_for(10ms); }

// Handles the messages waiting for the calling thread, as its message loop would.
void HandleWaitingMessages() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

// A pause in which the calling thread's windows go on drawing themselves.
void PauseHandlingMessages() {
  // The wait below counts only input that has arrived since the queue was last looked at, so the
  // queue is emptied first. It then sleeps until something new comes or 10 ms have passed.
  HandleWaitingMessages();
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
}

// The condition is looked at before the clock, so one that already holds succeeds even with a
// timeout of zero, and one that comes true in the last pause still counts.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout, void (*pause)() = &PauseAWhile) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pause();
  }
  return true;
}

// A button of a toolbar as it shows: its position, what it reads and whether it can be pressed.
struct SShownButton {
  // The position among all buttons, hidden ones included, as TB_GETITEMRECT needs it. With the
  // second of three buttons hidden, the third is at 1 in the vector but has nIndex 2.
  int nIndex;
  bool bSeparator;
  bool bEnabled;
  std::wstring strText;
};

std::vector<SShownButton> ShownButtons(HWND hToolbar) {
  // With mixed buttons, only the buttons that ask for it show their text.
  const bool bMixed = (::SendMessageW(hToolbar, TB_GETEXTENDEDSTYLE, 0, 0) & TBSTYLE_EX_MIXEDBUTTONS) != 0;
  std::vector<SShownButton> arrShown;
  const auto nCount = static_cast<int>(::SendMessageW(hToolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) {
    TBBUTTON button{};
    ::SendMessageW(hToolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
    if (button.fsState & TBSTATE_HIDDEN) continue;
    SShownButton& shown = arrShown.emplace_back(
        SShownButton{i, (button.fsStyle & BTNS_SEP) != 0, (button.fsState & TBSTATE_ENABLED) != 0, {}});
    // Separators and buttons whose text is not on show stay in the result with an empty strText.
    if (shown.bSeparator || (bMixed && !(button.fsStyle & BTNS_SHOWTEXT))) continue;
    // The text is asked for by command id, whereas TB_GETBUTTON above takes a position.
    const auto id = static_cast<WPARAM>(button.idCommand);
    const auto nLength = ::SendMessageW(hToolbar, TB_GETBUTTONTEXTW, id, 0);
    // The toolbar answers -1 for a button without text.
    if (nLength <= 0) continue;
    // One unit more for the terminating zero that the toolbar writes, cut off again below: a text
    // of 4 units gets 5 and ends with 4.
    shown.strText.resize(static_cast<std::size_t>(nLength) + 1);
    ::SendMessageW(hToolbar, TB_GETBUTTONTEXTW, id, reinterpret_cast<LPARAM>(shown.strText.data()));
    shown.strText.resize(static_cast<std::size_t>(nLength));
  }
  return arrShown;
}

}  // namespace

HWND WaitForDialog(const std::wstring& caption, std::chrono::milliseconds timeout) {
  HWND hFound = nullptr;
  WaitUntil([&] { return (hFound = ::FindWindowW(L"#32770", caption.c_str())) != nullptr && ::IsWindowVisible(hFound); },
            timeout);
  // After a timeout hFound may be a window that exists but was not shown, so visibility is checked
  // again before it is given out.
  return hFound && ::IsWindowVisible(hFound) ? hFound : nullptr;
}

HWND WaitForOwnedDialog(HWND hOwner, std::chrono::milliseconds timeout) {
  HWND hFound = nullptr;
  WaitUntil(
      [&] {
        // Each search goes on behind the window found last, so a dialog with another owner does
        // not hide the wanted one.
        for (HWND hWnd = nullptr; (hWnd = ::FindWindowExW(nullptr, hWnd, L"#32770", nullptr)) != nullptr;) {
          if (::GetWindow(hWnd, GW_OWNER) != hOwner || !::IsWindowVisible(hWnd)) continue;
          hFound = hWnd;
          return true;
        }
        return false;
      },
      timeout);
  return hFound;
}

bool WaitUntilGone(HWND hWnd, std::chrono::milliseconds timeout) {
  return WaitUntil([hWnd] { return !::IsWindow(hWnd); }, timeout);
}

std::wstring WindowText(HWND hWnd) {
  // Zeroed, so a null window or one that gives no text yields an empty string; text beyond 1023
  // units is cut.
  wchar_t szText[1024] = {};
  ::SendMessageW(hWnd, WM_GETTEXT, std::size(szText), reinterpret_cast<LPARAM>(szText));
  return szText;
}

std::wstring ItemText(HWND hDialog, int id) { return WindowText(::GetDlgItem(hDialog, id)); }

// Returns only after the command that the click causes has run. If that command opens a modal
// window, this waits until it closes.
void Click(HWND hDialog, int id) { ::SendMessageW(::GetDlgItem(hDialog, id), BM_CLICK, 0, 0); }

// Returns at once for a window of another thread; for one of the calling thread it waits just as
// Click does.
void ClickWithoutWaiting(HWND hDialog, int id) { ::SendNotifyMessageW(::GetDlgItem(hDialog, id), BM_CLICK, 0, 0); }

void SetItemText(HWND hDialog, int id, const std::wstring& text) {
  ::SendMessageW(::GetDlgItem(hDialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::vector<std::wstring> ListItemTexts(HWND hDialog, int id) {
  const HWND hList = ::GetDlgItem(hDialog, id);
  std::vector<std::wstring> arrTexts;
  const auto nCount = static_cast<int>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < nCount; ++i) {
    // A fresh zeroed buffer for each row, so a row that gives no text comes out empty and not with
    // the text of the row before.
    wchar_t szText[1024] = {};
    LVITEMW item{};
    item.pszText = szText;
    item.cchTextMax = static_cast<int>(std::size(szText));
    ::SendMessageW(hList, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    arrTexts.emplace_back(szText);
  }
  return arrTexts;
}

std::vector<HWND> Toolbars(HWND hWindow) {
  std::vector<HWND> arrToolbars;
  for (HWND hChild = nullptr; (hChild = ::FindWindowExW(hWindow, hChild, TOOLBARCLASSNAMEW, nullptr)) != nullptr;) {
    arrToolbars.push_back(hChild);
  }
  // The search gives direct children in z-order, so they are sorted by their top edge on the
  // screen. Toolbars with equal tops come in no fixed order.
  const auto top = [](HWND hWnd) {
    RECT rect{};
    ::GetWindowRect(hWnd, &rect);
    return rect.top;
  };
  std::sort(arrToolbars.begin(), arrToolbars.end(), [&](HWND a, HWND b) { return top(a) < top(b); });
  return arrToolbars;
}

// An enabled Send, a separator and a disabled Stop read "[Send] | (Stop)". A button without
// visible text gives empty brackets, and hidden ones are left out.
std::wstring ToolbarLine(HWND hToolbar) {
  std::wstring strLine;
  for (const SShownButton& shown : ShownButtons(hToolbar)) {
    if (!strLine.empty()) strLine += L' ';
    strLine += shown.bSeparator ? L"|" : shown.bEnabled ? L"[" + shown.strText + L"]" : L"(" + shown.strText + L")";
  }
  return strLine;
}

bool PressToolbarButton(HWND hToolbar, const std::wstring& text) {
  const std::vector<SShownButton> arrShown = ShownButtons(hToolbar);
  const auto it = std::find_if(arrShown.begin(), arrShown.end(), [&](const SShownButton& shown) {
    return !shown.bSeparator && shown.bEnabled && shown.strText == text;
  });
  // A button that is missing, hidden, disabled or without visible text is not pressed, and the
  // caller learns it from the result.
  if (it == arrShown.end()) return false;
  RECT rect{};
  ::SendMessageW(hToolbar, TB_GETITEMRECT, static_cast<WPARAM>(it->nIndex), reinterpret_cast<LPARAM>(&rect));
  // The middle of the button in the toolbar's client coordinates, which is what both
  // TB_GETITEMRECT gives and the mouse messages take.
  const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  ::SendMessageW(hToolbar, WM_LBUTTONDOWN, MK_LBUTTON, point);
  ::SendMessageW(hToolbar, WM_LBUTTONUP, 0, point);
  // What the press has posted to windows of the calling thread is handled here, before the caller
  // looks for its effect.
  HandleWaitingMessages();
  return true;
}

void Screenshot(const std::string& name) {
  const char* pszFolder = std::getenv("SOLVANE_SCREENSHOTS");
  // With no folder set there is no picture and no delay, so the tests also run without the helper.
  if (!pszFolder || !*pszFolder) return;
  // Let the windows paint and reach the display first, the calling thread's own among them: it handles
  // its messages while it waits here.
  WaitUntil([] { return false; }, 500ms, &PauseHandlingMessages);
  // The file stays empty; its name alone says which picture is wanted, as in
  // win32-save-dialog.request.
  const std::filesystem::path request = std::filesystem::path(pszFolder) / (name + ".request");
  std::ofstream(request).close();
  // The helper removes the request once the picture is taken.
  if (!WaitUntil([&] { return !std::filesystem::exists(request); }, 20s, &PauseHandlingMessages)) {
    ADD_FAILURE() << "no screenshot was taken for " << name;
  }
}

// Caption and script are moved into the closure because the thread uses them after the constructor
// has returned.
WindowDriver::WindowDriver(std::wstring caption, std::function<void(HWND)> script, std::chrono::milliseconds timeout)
    : m_thread([caption = std::move(caption), script = std::move(script), timeout] {
        const HWND hDialog = WaitForDialog(caption, timeout);
        if (!hDialog) {
          ADD_FAILURE() << "no window showed";
          return;
        }
        script(hDialog);
        if (!WaitUntilGone(hDialog, 2s)) {
          // The failure is recorded before the dialog is ended, so a script that forgets to close
          // its window fails the test instead of leaving it blocked.
          ADD_FAILURE() << "the window stayed open after its script";
          ::EndDialog(hDialog, ui::kRunFailed);
        }
      }) {}

// Keeps the locals that a script holds by reference alive until it has ended, provided they are
// declared before the driver.
WindowDriver::~WindowDriver() { Join(); }

void WindowDriver::Join() {
  // After the first join the thread is no longer joinable, so calling Join and then destroying the
  // driver does not join twice, which would throw.
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace solvane::win32::testing

#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "win32/windows_api.h"

namespace solvane::win32::testing {

using namespace std::chrono_literals;

// The top-level dialog window (class "#32770") with this caption once it shows, or none after `timeout`.
HWND WaitForDialog(const std::wstring& caption, std::chrono::milliseconds timeout = 10s);
// The visible dialog window that `hOwner` owns (a message box it raised, say), or none after `timeout`.
HWND WaitForOwnedDialog(HWND hOwner, std::chrono::milliseconds timeout = 10s);
// Waits until the window is gone; false after `timeout`.
bool WaitUntilGone(HWND hWnd, std::chrono::milliseconds timeout = 10s);

std::wstring WindowText(HWND hWnd);
std::wstring ItemText(HWND hDialog, int id);
// A button press as the user makes it, delivered to the window's own thread.
void Click(HWND hDialog, int id);
// The same press from another thread, without waiting until the window has handled it: for a button
// that opens a modal window (a common dialog, a message box), which the caller then goes on to drive.
void ClickWithoutWaiting(HWND hDialog, int id);
void SetItemText(HWND hDialog, int id, const std::wstring& text);
// The texts of a list view's lines, in order.
std::vector<std::wstring> ListItemTexts(HWND hDialog, int id);

// The toolbars (comctl32's ToolbarWindow32) among the window's children, from top to bottom.
std::vector<HWND> Toolbars(HWND hWindow);
// What a toolbar shows, as one line: its buttons in order, "[text]" when enabled and "(text)" when not,
// "|" for a separator, with a space between them; hidden buttons are left out.
std::wstring ToolbarLine(HWND hToolbar);
// Presses the toolbar's button showing `text` as the mouse does, then handles the messages that wait
// for the calling thread, so that the command the press started has run when it returns: call it on
// the toolbar's own thread. False when no enabled button shows the text.
bool PressToolbarButton(HWND hToolbar, const std::wstring& text);

// Asks the test's display helper for a picture of the screen named `name` (a PNG in its folder), and
// waits until it is taken, handling the calling thread's messages meanwhile so that its own windows
// are drawn in the picture; does nothing when no helper runs.
void Screenshot(const std::string& name);

// Plays the user of one dialog from a thread of its own: waits for the dialog with the caption (up to
// `timeout`), then runs the script on it. When the script returns (or gives up) and the dialog is still
// open, the driver ends it with ui::kRunFailed, so a failing test never leaves a window waiting for a
// user.
class WindowDriver {
 public:
  WindowDriver(std::wstring caption, std::function<void(HWND)> script, std::chrono::milliseconds timeout = 10s);
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // Waits for the script to end.
  void Join();

 private:
  std::thread m_thread;
};

}  // namespace solvane::win32::testing

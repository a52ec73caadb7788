#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "win32/windows_api.h"

namespace solvane::win32::testing {

using namespace std::chrono_literals;

// The top-level dialog window (class "#32770") with this caption once it shows, or none after `timeout`.
HWND WaitForDialog(const std::wstring& caption, std::chrono::milliseconds timeout = 10s);
// Waits until the window is gone; false after `timeout`.
bool WaitUntilGone(HWND hWnd, std::chrono::milliseconds timeout = 10s);

std::wstring WindowText(HWND hWnd);
std::wstring ItemText(HWND hDialog, int id);
// A button press as the user makes it, delivered to the window's own thread.
void Click(HWND hDialog, int id);
void SetItemText(HWND hDialog, int id, const std::wstring& text);

// Asks the test's display helper for a picture of the screen named `name` (a PNG in its folder), and
// waits until it is taken; does nothing when no helper runs.
void Screenshot(const std::string& name);

// Plays the user of one dialog from a thread of its own: waits for the dialog with the caption, then
// runs the script on it. When the script returns (or gives up) and the dialog is still open, the driver
// ends it with ui::kRunFailed, so a failing test never leaves a window waiting for a user.
class WindowDriver {
 public:
  WindowDriver(std::wstring caption, std::function<void(HWND)> script);
  ~WindowDriver();
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // Waits for the script to end.
  void Join();

 private:
  std::thread m_thread;
};

}  // namespace solvane::win32::testing

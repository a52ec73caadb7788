#include "window_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ui/dialog.h"

namespace solvane::win32::testing {

namespace {

template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

}  // namespace

HWND WaitForDialog(const std::wstring& caption, std::chrono::milliseconds timeout) {
  HWND hFound = nullptr;
  WaitUntil([&] { return (hFound = ::FindWindowW(L"#32770", caption.c_str())) != nullptr && ::IsWindowVisible(hFound); },
            timeout);
  return hFound && ::IsWindowVisible(hFound) ? hFound : nullptr;
}

bool WaitUntilGone(HWND hWnd, std::chrono::milliseconds timeout) {
  return WaitUntil([hWnd] { return !::IsWindow(hWnd); }, timeout);
}

std::wstring WindowText(HWND hWnd) {
  wchar_t szText[1024] = {};
  ::SendMessageW(hWnd, WM_GETTEXT, std::size(szText), reinterpret_cast<LPARAM>(szText));
  return szText;
}

std::wstring ItemText(HWND hDialog, int id) { return WindowText(::GetDlgItem(hDialog, id)); }

void Click(HWND hDialog, int id) { ::SendMessageW(::GetDlgItem(hDialog, id), BM_CLICK, 0, 0); }

void SetItemText(HWND hDialog, int id, const std::wstring& text) {
  ::SendMessageW(::GetDlgItem(hDialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Screenshot(const std::string& name) {
  const char* pszFolder = std::getenv("SOLVANE_SCREENSHOTS");
  if (!pszFolder || !*pszFolder) return;
  // Let the windows paint and reach the display first.
  std::this_thread::sleep_for(500ms);
  const std::filesystem::path request = std::filesystem::path(pszFolder) / (name + ".request");
  std::ofstream(request).close();
  // The helper removes the request once the picture is taken.
  if (!WaitUntil([&] { return !std::filesystem::exists(request); }, 20s)) {
    ADD_FAILURE() << "no screenshot was taken for " << name;
  }
}

WindowDriver::WindowDriver(std::wstring caption, std::function<void(HWND)> script)
    : m_thread([caption = std::move(caption), script = std::move(script)] {
        const HWND hDialog = WaitForDialog(caption);
        if (!hDialog) {
          ADD_FAILURE() << "no window showed";
          return;
        }
        script(hDialog);
        if (!WaitUntilGone(hDialog, 2s)) {
          ADD_FAILURE() << "the window stayed open after its script";
          ::EndDialog(hDialog, ui::kRunFailed);
        }
      }) {}

WindowDriver::~WindowDriver() { Join(); }

void WindowDriver::Join() {
  if (m_thread.joinable()) m_thread.join();
}

}  // namespace solvane::win32::testing

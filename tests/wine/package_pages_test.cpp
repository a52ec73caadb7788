// The package's pages, as a person installing it by double-click meets them: the first page, its
// Install button, and the last page. Runs when the program is given "--pages PACKAGE" (a Windows path)
// in a prefix where the package is not installed and no Outlook is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "addin_client.h"
#include "win32/window_driver.h"

namespace solvane::wine {
namespace {

using namespace std::chrono_literals;
namespace driver = win32::testing;

struct STextSearch {
  const std::wstring* pText;
  HWND hFound;
};

BOOL CALLBACK FindText(HWND hChild, LPARAM lParam) {
  auto* pSearch = reinterpret_cast<STextSearch*>(lParam);
  if (driver::WindowText(hChild) != *pSearch->pText) return TRUE;
  pSearch->hFound = hChild;
  return FALSE;
}

// The first window below `hWindow` with exactly that text, or null.
HWND ChildWithText(HWND hWindow, const std::wstring& text) {
  STextSearch search{&text, nullptr};
  ::EnumChildWindows(hWindow, &FindText, reinterpret_cast<LPARAM>(&search));
  return search.hFound;
}

// The package's top-level page whose controls include one with that text.
HWND WaitForPage(const std::wstring& text, std::chrono::milliseconds timeout = 60s) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    for (HWND hPage = nullptr; (hPage = ::FindWindowExW(nullptr, hPage, nullptr, L"Solvane Setup")) != nullptr;) {
      if (::IsWindowVisible(hPage) && ChildWithText(hPage, text)) return hPage;
    }
    std::this_thread::sleep_for(100ms);
  }
  return nullptr;
}

TEST(PackagePagesTest, TheFirstPageSaysOutlookWasNotFoundInstallGoesOnAndTheLastPageFinishes) {
  if (Installation().strPackage.empty()) GTEST_SKIP() << "run with --pages PACKAGE";
  std::wstring strCommand = L"msiexec.exe /i \"" + Installation().strPackage + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, strCommand.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process));

  const HWND hFirst = WaitForPage(L"Install");
  ASSERT_TRUE(hFirst) << "no first page";
  const HWND hNoOutlook = ChildWithText(hFirst, L"Outlook was not found on this computer. Solvane installs all the "
                                                L"same, and Outlook loads it once Outlook is installed.");
  EXPECT_TRUE(hNoOutlook && ::IsWindowVisible(hNoOutlook));
  driver::Screenshot("installer-welcome");
  ::PostMessageW(ChildWithText(hFirst, L"Install"), BM_CLICK, 0, 0);

  const HWND hLast = WaitForPage(L"Finish");
  ASSERT_TRUE(hLast) << "no last page";
  driver::Screenshot("installer-finished");
  ::PostMessageW(ChildWithText(hLast, L"Finish"), BM_CLICK, 0, 0);

  EXPECT_EQ(::WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD dwExit = 1;
  ::GetExitCodeProcess(process.hProcess, &dwExit);
  EXPECT_EQ(dwExit, 0u);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
}

}  // namespace
}  // namespace solvane::wine

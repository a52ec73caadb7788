/*
 * Runs the shared dialog conformance suite against CWindowsUi, turning the suite's user steps into
 * messages to real windows. Act starts a WindowDriver that waits on its own thread for the
 * dialog's caption and posts the steps. It returns at once, before the window need exist, so it
 * can be called ahead of the blocking run of the dialog.
 */
#include "conformance/dialog_view_suite.h"
#include "win32/ui/ui.h"
#include "window_driver.h"

namespace solvane::win32 {
namespace {

using conformance::DialogViewConformanceTest;
using conformance::SUserStep;

// A step as the window's thread receives it from a person: posted, so that steps arrive in order.
void Post(HWND hDialog, const SUserStep& step) {
  const HWND hControl = ::GetDlgItem(hDialog, step.id);
  switch (step.kind) {
    case SUserStep::Kind::kClick:
      ::PostMessageW(hControl, BM_CLICK, 0, 0);
      break;
    case SUserStep::Kind::kType:
      // One message for each UTF-16 unit, so a character outside the basic plane goes as two.
      for (const char16_t unit : step.text) ::PostMessageW(hControl, WM_CHAR, unit, 0);
      break;
    // Posted as a key and not as a command, so what Enter does is left to the dialog under test.
    case SUserStep::Kind::kEnter:
      ::PostMessageW(hDialog, WM_KEYDOWN, VK_RETURN, 0);
      break;
    case SUserStep::Kind::kEscape:
      ::PostMessageW(hDialog, WM_KEYDOWN, VK_ESCAPE, 0);
      break;
    case SUserStep::Kind::kCloseBox:
      ::PostMessageW(hDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case SUserStep::Kind::kMenu:
      ::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(step.id, 0), 0);
      break;
  }
}

// Real windows, driven from a second thread by their caption.
class CUiWorld final : public conformance::IUiWorld {
 public:
  ui::Ui& Ui() override { return m_ui; }

  void Act(const ui::SDialogTemplate& dialogTemplate, std::vector<SUserStep> steps) override {
    const std::wstring strCaption(dialogTemplate.caption.begin(), dialogTemplate.caption.end());
    // The steps are moved into the closure because the driver's thread reads them after Act has
    // returned.
    m_arrDrivers.push_back(std::make_unique<testing::WindowDriver>(strCaption, [steps = std::move(steps)](HWND hDialog) {
      for (const SUserStep& step : steps) Post(hDialog, step);
      // Posting does not wait for the steps to be handled, and the driver reports a window still
      // open 2 seconds after its script, so the script itself waits first.
      testing::WaitUntilGone(hDialog);
    }));
  }

 private:
  CWindowsUi m_ui{::GetModuleHandleW(nullptr)};
  std::vector<std::unique_ptr<testing::WindowDriver>> m_arrDrivers;  // last: each ends before the UI
};

std::unique_ptr<conformance::IUiWorld> MakeUiWorld() { return std::make_unique<CUiWorld>(); }

INSTANTIATE_TEST_SUITE_P(Win32Ui, DialogViewConformanceTest,
                         ::testing::Values(conformance::SUiAdapter{"Win32Ui", &MakeUiWorld, {}}),
                         conformance::UiAdapterName);

}  // namespace
}  // namespace solvane::win32

#include <gtest/gtest.h>

#include "cli/terminal/terminal_ui.h"
#include "conformance/dialog_view_suite.h"

namespace solvane::cli {
namespace {

using conformance::DialogViewConformanceTest;
using conformance::SUserStep;

// Takes a person's steps on a window as soon as it opens, as the front end's own drivers answer theirs.
class CStepsDriver final : public IWindowDriver {
 public:
  explicit CStepsDriver(std::vector<SUserStep> steps) : m_arrSteps(std::move(steps)) {}

  void OnOpen(ui::Dialog& dialog, CTerminalDialogView& view) override {
    for (const SUserStep& step : m_arrSteps) {
      if (view.Ended()) return;
      if (step.kind == SUserStep::Kind::kClick) {
        Press(dialog, view, step.id);
      } else if (step.kind == SUserStep::Kind::kType) {
        view.Type(step.id, step.text);
      } else {
        ADD_FAILURE() << "the terminal has no keyboard, close box or menu";
      }
    }
  }
  void OnIdle(ui::Dialog&, CTerminalDialogView&) override {}
  void OnInterrupt(ui::Dialog&, CTerminalDialogView&) override {}
  void OnClose(ui::Dialog&, CTerminalDialogView&, int) override {}

 private:
  std::vector<SUserStep> m_arrSteps;
};

// The terminal's UI in real time, its windows answered by drivers.
class CTerminalUiWorld final : public conformance::IUiWorld {
 public:
  ui::Ui& Ui() override { return m_ui; }

  void Act(const ui::SDialogTemplate& dialogTemplate, std::vector<SUserStep> steps) override {
    m_arrDrivers.push_back(std::make_unique<CStepsDriver>(std::move(steps)));
    m_ui.SetDriver(dialogTemplate.id, *m_arrDrivers.back());
  }

 private:
  std::vector<std::unique_ptr<CStepsDriver>> m_arrDrivers;
  CConsole m_console;
  CTerminalUi m_ui{m_console};
};

std::unique_ptr<conformance::IUiWorld> MakeUiWorld() { return std::make_unique<CTerminalUiWorld>(); }

// The terminal answers windows through drivers that click and type; a spin control keeps the position
// it was given.
constexpr conformance::SUiDivergences kTerminal{
    .bClicksAndTypingOnly = true,
    .bSpinIgnoresItsBuddysText = true,
};

INSTANTIATE_TEST_SUITE_P(CTerminalUi, DialogViewConformanceTest,
                         ::testing::Values(conformance::SUiAdapter{"CTerminalUi", &MakeUiWorld, kTerminal}),
                         conformance::UiAdapterName);

}  // namespace
}  // namespace solvane::cli

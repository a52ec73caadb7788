#include "conformance/dialog_view_suite.h"
#include "sim/ui/ui.h"

namespace solvane::sim {
namespace {

using conformance::DialogViewConformanceTest;
using conformance::SUserStep;

// The headless UI on its virtual clock, with its scripted user as the person at the screen.
class CHeadlessUiWorld final : public conformance::IUiWorld {
 public:
  ui::Ui& Ui() override { return m_ui; }

  void Act(const ui::SDialogTemplate& dialogTemplate, std::vector<SUserStep> steps) override {
    CWindowScript& script = m_ui.User().OnWindow(dialogTemplate.id);
    for (const SUserStep& step : steps) {
      switch (step.kind) {
        case SUserStep::Kind::kClick:
          script.Click(step.id);
          break;
        case SUserStep::Kind::kType:
          script.Type(step.id, step.text);
          break;
        case SUserStep::Kind::kEnter:
          script.PressEnter();
          break;
        case SUserStep::Kind::kEscape:
          script.PressEscape();
          break;
        case SUserStep::Kind::kCloseBox:
          script.PressCloseBox();
          break;
        case SUserStep::Kind::kMenu:
          script.Menu(step.id);
          break;
      }
    }
  }

 private:
  CHeadlessUi m_ui;
};

std::unique_ptr<conformance::IUiWorld> MakeUiWorld() { return std::make_unique<CHeadlessUiWorld>(); }

// A spin control keeps the position it was given; what a user types reaches the buddy's text only.
constexpr conformance::SUiDivergences kHeadless{.bSpinIgnoresItsBuddysText = true};

INSTANTIATE_TEST_SUITE_P(CHeadlessUi, DialogViewConformanceTest,
                         ::testing::Values(conformance::SUiAdapter{"CHeadlessUi", &MakeUiWorld, kHeadless}),
                         conformance::UiAdapterName);

}  // namespace
}  // namespace solvane::sim

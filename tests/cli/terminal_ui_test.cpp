#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "cli/terminal/send_progress.h"
#include "cli/terminal/terminal_ui.h"

namespace solvane::cli {
namespace {

using namespace std::chrono_literals;

constexpr ui::SControlTemplate kControls[] = {{7, ui::ControlKind::kCheckBox, u"box", {0, 0, 10, 10}}};
constexpr ui::SDialogTemplate kTemplate{900, u"test", 100, 100, ui::WindowStyle::kNone, kControls};

// A window whose timers write into a journal; it ends itself after `nTicks` ticks of timer 1 and, on
// the first tick of timer 1, may open a second window modally.
class CJournalDialog : public ui::Dialog {
 public:
  CJournalDialog(std::vector<std::string>& journal, std::string name, int nTicks, ui::Ui* pNested = nullptr)
      : m_journal(journal), m_strName(std::move(name)), m_nTicks(nTicks), m_pNested(pNested) {}

  const ui::SDialogTemplate& Template() const override { return kTemplate; }
  void OnInitDialog(ui::DialogView& view) override {
    view.SetTimer(1, 1ms);
    view.SetTimer(2, 30ms);
  }
  void OnCommand(int id, ui::DialogView&) override { m_journal.push_back(m_strName + " command " + std::to_string(id)); }
  void OnTimer(unsigned id, ui::DialogView& view) override {
    if (id == 2) {
      m_journal.push_back(m_strName + " slow tick");
      return;
    }
    // Ticks of this window also come while the inner one runs, as they do on a screen: open it once.
    if (m_pNested && !m_bOpenedInner) {
      m_bOpenedInner = true;
      CJournalDialog inner(m_journal, "inner", 1);
      inner.m_bWaitForSlowTick = true;
      m_pNested->RunModal(inner, ui::kNoOwner);
    }
    if (++m_nSeen >= m_nTicks && (!m_bWaitForSlowTick || Saw(m_strName + " slow tick"))) view.EndDialog(ui::kIdOk);
  }

 private:
  bool Saw(const std::string& entry) const { return std::find(m_journal.begin(), m_journal.end(), entry) != m_journal.end(); }

  std::vector<std::string>& m_journal;
  std::string m_strName;
  int m_nTicks;
  ui::Ui* m_pNested;
  int m_nSeen = 0;
  bool m_bOpenedInner = false;
  bool m_bWaitForSlowTick = false;
};

TEST(TerminalUiTest, ShortestTimersComeAtOnceAndEveryShowingWindowsTimersFireInNestedRuns) {
  CConsole console;
  CTerminalUi ui(console);
  std::vector<std::string> journal;
  int nIdle = 0;
  ui.SetIdleHook([&] { ++nIdle; });
  CJournalDialog outer(journal, "outer", 1000, &ui);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(ui.RunModal(outer, ui::kNoOwner), ui::kIdOk);
  // A thousand ticks of the shortest period take far less than a millisecond each.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1000ms);
  // The inner window waited for its own slow tick while the outer one's timers went on firing.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "inner slow tick"), journal.end());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "outer slow tick"), journal.end());
  EXPECT_GT(nIdle, 1000);
}

// A window that polls a worker of its own on a slow timer, as the gathering window does, and ends on the
// poll that finds the worker's outcome published.
class CPollingDialog : public ui::Dialog {
 public:
  static constexpr std::chrono::seconds kPollPeriod{5};

  explicit CPollingDialog(ui::Ui& ui) : m_ui(ui) {}

  const ui::SDialogTemplate& Template() const override { return kTemplate; }
  void OnInitDialog(ui::DialogView& view) override {
    m_opened = std::chrono::steady_clock::now();
    view.SetTimer(1, kPollPeriod);
    m_pWorker = m_ui.StartWorker([this] { m_bPublished.store(true, std::memory_order_release); });
  }
  void OnCommand(int, ui::DialogView&) override {}
  void OnTimer(unsigned, ui::DialogView& view) override {
    ++m_nPolls;
    if (!m_bPublished.load(std::memory_order_acquire)) return;
    m_seenAfter = std::chrono::steady_clock::now() - m_opened;
    view.EndDialog(ui::kIdOk);
  }

  int m_nPolls = 0;
  std::chrono::steady_clock::duration m_seenAfter{};

 private:
  ui::Ui& m_ui;
  std::chrono::steady_clock::time_point m_opened;
  std::atomic<bool> m_bPublished{false};
  std::unique_ptr<ui::Worker> m_pWorker;  // last, so it is waited for before the rest goes
};

TEST(TerminalUiTest, AWindowsPollComesAsSoonAsItsWorkerEnds) {
  CConsole console;
  CTerminalUi ui(console);
  CPollingDialog dialog(ui);
  EXPECT_EQ(ui.RunModal(dialog, ui::kNoOwner), ui::kIdOk);
  // One poll, brought forward by the worker's end, instead of one a whole period after opening.
  EXPECT_EQ(dialog.m_nPolls, 1);
  EXPECT_LT(dialog.m_seenAfter, CPollingDialog::kPollPeriod);
}

// Nobody is there to answer: a question goes on with No and a file dialog gives no file.
TEST(TerminalUiTest, QuestionsAreAnsweredNoAndFileDialogsGiveNothing) {
  CConsole console;
  CTerminalUi ui(console);
  EXPECT_EQ(ui.ShowMessageBox({u"Go on?", u"Solvane", ui::MessageIcon::kQuestion, ui::MessageButtons::kYesNoCancel}, ui::kNoOwner),
            ui::kIdNo);
  EXPECT_EQ(ui.ShowMessageBox({u"Bad\n\nthing", u"Solvane", ui::MessageIcon::kError, ui::MessageButtons::kOk}, ui::kNoOwner),
            ui::kIdOk);
  EXPECT_EQ(ui.ChooseOpenFile({}, ui::kNoOwner), std::nullopt);
  EXPECT_EQ(ui.ChooseSaveFile({}, ui::kNoOwner), std::nullopt);
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[1].icon, ui::MessageIcon::kError);
}

struct SProgressCase {
  const char* name;
  SSendOutcome outcome;
  double seconds;
  std::int32_t delay;
  std::size_t width;
  std::string_view line;
};

class ProgressLineTest : public ::testing::TestWithParam<SProgressCase> {};

TEST_P(ProgressLineTest, ShowsTheCountsTheRateAndTheTimeLeftInTheWidthItHas) {
  const std::string strLine = ProgressLine(GetParam().outcome, std::chrono::duration<double>(GetParam().seconds),
                                           SOptions{.delaySeconds = GetParam().delay}, GetParam().width);
  EXPECT_EQ(strLine, GetParam().line);
  EXPECT_LE(strLine.size(), GetParam().width);
}

constexpr std::size_t kAnyWidth = std::string::npos;
constexpr SSendOutcome kHalfWay{true, 10, 4, 1, false};

INSTANTIATE_TEST_SUITE_P(
    Table, ProgressLineTest,
    ::testing::Values(
        SProgressCase{"Start", {true, 10, 0, 0, false}, 0, 0, kAnyWidth,
                      "[....................]   0%  sent 0/10  ok 0  failed 0  0.0/s  left 0:00:00"},
        SProgressCase{"HalfWayAtTheRateSoFar", kHalfWay, 2.5, 0, kAnyWidth,
                      "[##########..........]  50%  sent 5/10  ok 4  failed 1  2.0/s  left 0:00:03"},
        SProgressCase{"ADelaySetsThePace", {true, 3, 1, 0, false}, 5, 5, kAnyWidth,
                      "[######..............]  33%  sent 1/3  ok 1  failed 0  0.2/s  left 0:00:05"},
        SProgressCase{"EverythingFitsExactly", kHalfWay, 2.5, 0, 75,
                      "[##########..........]  50%  sent 5/10  ok 4  failed 1  2.0/s  left 0:00:03"},
        SProgressCase{"TheRateGoesFirst", kHalfWay, 2.5, 0, 74,
                      "[##########..........]  50%  sent 5/10  ok 4  failed 1  left 0:00:03"},
        SProgressCase{"ThenTheTimeLeft", kHalfWay, 2.5, 0, 67, "[##########..........]  50%  sent 5/10  ok 4  failed 1"},
        SProgressCase{"ThenTheBarShortens", kHalfWay, 2.5, 0, 44, "[#####.....]  50%  sent 5/10  ok 4  failed 1"},
        SProgressCase{"ATooShortBarGoesAndTheCountsAreCut", kHalfWay, 2.5, 0, 20, "50%  sent 5/10  ok 4"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane::cli

/*
 * Checks how workers and a window on the UI thread meet: through message boxes, a polled result,
 * progress posts, quit requests and timed waits. In the fixture, m_onInit starts a worker that
 * shows a box and then publishes a result, for which the window's timer polls every 500 ms. Since
 * time is virtual, tests can name the exact clock value at the end, which shows whether a wait for
 * the worker used up any time. The last test covers calls that a worker is refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "conformance/test_dialog.h"
#include "sim/ui/ui.h"

namespace solvane::sim {
namespace {

using namespace std::chrono_literals;
using conformance::TestDialog;
namespace form = conformance::form;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr ui::SMessageBox kWorkerBox{u"Failed to open the TXT file!", u"Solvane", ui::MessageIcon::kError,
                                     ui::MessageButtons::kOk};

// A polling window whose worker shows one box without an owner and then publishes its result.
class HeadlessUiWorkerTest : public ::testing::Test {
 protected:
  HeadlessUiWorkerTest() : m_dialog(form::kPlainTemplate) {
    m_dialog.m_onInit = [this](ui::DialogView& view) {
      view.SetTimer(1, 500ms);
      m_spWorker = m_ui.StartWorker([this] {
        m_nAnswer = m_ui.ShowMessageBox(kWorkerBox, ui::kNoOwner);
        // The release store pairs with the acquire load in m_onTimer, so a tick that sees the
        // result also sees the answer stored just before it. The two stores must stay in this
        // order.
        m_nResult.store(-1, std::memory_order_release);
      });
    };
    m_dialog.m_onTimer = [this](unsigned, ui::DialogView& view) {
      if (m_nResult.load(std::memory_order_acquire) != 0) {
        view.EndDialog(ui::kIdOk);
      }
    };
  }

  CHeadlessUi m_ui;
  TestDialog m_dialog;
  std::unique_ptr<ui::Worker> m_spWorker;
  // Starts at a value that no test expects, so a box that never returned cannot pass for an
  // answered one.
  std::atomic<int> m_nAnswer{-99};
  // Zero means that the worker is not done yet; it stores -1 at its end.
  std::atomic<int> m_nResult{0};
};

TEST_F(HeadlessUiWorkerTest, WorkerBoxIsAnsweredBeforeVirtualTimeMoves) {
  EXPECT_EQ(m_ui.RunModal(m_dialog, ui::kNoOwner), ui::kIdOk);
  EXPECT_EQ(m_ui.Clock().Now(), 500ms);  // the worker had finished by the first tick
  EXPECT_EQ(m_nAnswer, ui::kIdOk);
  ASSERT_EQ(m_ui.Boxes().size(), 1u);
  EXPECT_TRUE(m_ui.Boxes()[0].fromWorker);
  EXPECT_EQ(m_ui.Boxes()[0].ownerTemplateId, kNoOwnerTemplate);
  EXPECT_EQ(m_ui.Boxes()[0].text, kWorkerBox.text);
  EXPECT_THAT(m_ui.Errors(), IsEmpty());
}

TEST_F(HeadlessUiWorkerTest, QuitClosesABoxLeftOpen) {
  bool bEnded = false;
  m_dialog.m_onCommand = [&](int id, ui::DialogView& view) {
    view.KillTimer(1);
    // Quit has to come before the wait: it closes the open box, ShowMessageBox returns, and the
    // worker can run to its end.
    m_spWorker->PostQuit();
    bEnded = m_spWorker->WaitFor(2000ms);
    view.EndDialog(id);
  };
  // The box with this text gets no answer, which holds the worker inside ShowMessageBox.
  m_ui.User().LeaveBoxOpen(std::u16string(kWorkerBox.text));
  // The polls at 500 and 1000 ms find no result, so the window is still open for the click at 1200
  // ms.
  m_ui.User().OnWindow(form::kPlainTemplate.id).Wait(1200ms).Click(ui::kIdCancel);

  EXPECT_EQ(m_ui.RunModal(m_dialog, ui::kNoOwner), ui::kIdCancel);
  EXPECT_TRUE(bEnded);
  EXPECT_EQ(m_ui.Clock().Now(), 1200ms);  // the wait for the worker took no virtual time
  // A box closed by quit returns kNoButton, which tells it from one that the user answered, and
  // its record says the same.
  EXPECT_EQ(m_nAnswer, ui::kNoButton);
  ASSERT_EQ(m_ui.Boxes().size(), 1u);
  EXPECT_EQ(m_ui.Boxes()[0].answer, ui::kNoButton);
  EXPECT_THAT(m_ui.Errors(), IsEmpty());
}

TEST_F(HeadlessUiWorkerTest, WaitingForAStuckWorkerTakesVirtualTime) {
  std::vector<bool> arrWaits;
  m_dialog.m_onCommand = [&](int id, ui::DialogView& view) {
    arrWaits.push_back(m_spWorker->WaitFor(2000ms));  // still in its box
    m_spWorker->PostQuit();
    arrWaits.push_back(m_spWorker->WaitFor(2000ms));
    view.EndDialog(id);
  };
  m_ui.User().LeaveBoxOpen(std::u16string(kWorkerBox.text));
  m_ui.User().OnWindow(form::kPlainTemplate.id).Click(ui::kIdCancel);

  m_ui.RunModal(m_dialog, ui::kNoOwner);
  EXPECT_THAT(arrWaits, ElementsAre(false, true));
  // The first wait runs out and costs its full 2000 ms. The second follows PostQuit and costs
  // nothing, so the clock stops at 2000 ms and not at 4000 ms.
  EXPECT_EQ(m_ui.Clock().Now(), 2000ms);
}

TEST(HeadlessUiWorkerStartTest, StartCanBeMadeToFailOnce) {
  CHeadlessUi ui;
  ui.FailNextWorkerStart();
  // A failed start yields no worker, and the failure is used up by it: the same call works on the
  // next line.
  EXPECT_FALSE(ui.StartWorker([] {}));
  auto worker = ui.StartWorker([] {});
  ASSERT_TRUE(worker);
  EXPECT_NE(worker->Id(), 0u);
  // The body is empty, so the worker counts as finished even when the wait is allowed no time.
  EXPECT_TRUE(worker->WaitFor(0ms));
}

TEST(HeadlessUiWorkerPostTest, ProgressPostsReachTheBarInOrderWhileItShows) {
  CHeadlessUi ui;
  TestDialog dialog(form::kTemplate);
  std::shared_ptr<ui::ProgressPoster> spPoster;
  std::unique_ptr<ui::Worker> spWorker;
  dialog.m_onInit = [&](ui::DialogView& view) {
    spPoster = view.MakeProgressPoster(form::kProgress);
    view.SetTimer(1, 10ms);
    // The worker gets its own shared pointer to the poster, so its use of it does not depend on
    // the variable outside.
    spWorker = ui.StartWorker([poster = spPoster] {
      poster->PostRange(0, 10);
      poster->PostPosition(3);
      poster->PostPosition(7);
    });
  };
  // The first tick, at 10 ms, closes the window; by then all three posts have reached the bar.
  dialog.m_onTimer = [](unsigned, ui::DialogView& view) { view.EndDialog(ui::kIdOk); };
  ui.RunModal(dialog, ui::kNoOwner);
  spPoster->PostPosition(9);  // after the window closed: dropped

  const SControlState& progress = ui.LastWindow(form::kTemplate.id).Control(form::kProgress);
  EXPECT_EQ(progress.high, 10);
  EXPECT_THAT(progress.positions, ElementsAre(3, 7));
  EXPECT_THAT(ui.Errors(), IsEmpty());
}

TEST(HeadlessUiWorkerMisuseTest, WorkersMayOnlyShowBoxesWithoutOwner) {
  CHeadlessUi ui;
  TestDialog dialog(form::kPlainTemplate);
  TestDialog inner(form::kPlainTemplate);
  std::unique_ptr<ui::Worker> spWorker;
  dialog.m_onInit = [&](ui::DialogView& view) {
    view.SetTimer(1, 10ms);
    // The view is captured by reference, so the worker must be done with it before the tick at 10
    // ms closes the window.
    spWorker = ui.StartWorker([&ui, &inner, &view] {
      ui.ShowMessageBox(kWorkerBox, ui::Owner(view));
      EXPECT_EQ(ui.RunModal(inner, ui::kNoOwner), ui::kRunFailed);
      view.SetText(ui::kIdCancel, u"Stop");
    });
  };
  dialog.m_onTimer = [](unsigned, ui::DialogView& view) { view.EndDialog(ui::kIdOk); };
  ui.RunModal(dialog, ui::kNoOwner);
  // The three calls are refused one after another, and the worker goes on after each, so the
  // errors stand in call order.
  EXPECT_THAT(ui.Errors(), ElementsAre(HasSubstr("has an owner"), HasSubstr("RunModal called off the UI thread"),
                                       HasSubstr("off the UI thread")));
  // The refused SetText left the caption as it was. Both dialogs share a template, but the inner
  // one never opened, so the last window is the outer one.
  EXPECT_EQ(ui.LastWindow(form::kPlainTemplate.id).Control(ui::kIdCancel).text, u"&Cancel");
}

}  // namespace
}  // namespace solvane::sim

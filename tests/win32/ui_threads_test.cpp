/*
 * Exercises CWindowsUi where threads meet: workers that show boxes, fault or call into this
 * thread's windows, progress posted to a bar, and a clipboard held open elsewhere. Events and
 * window waits fix the order between the threads, and atomics carry the results back. WaitFor
 * blocks without handling messages, whereas WaitDispatching handles them, which decides whether a
 * worker that sends to this thread can finish.
 */
#include <gtest/gtest.h>

#include "win32/windows_api.h"

#include <commctrl.h>

#include <atomic>
#include <memory>

#include "conformance/test_dialog.h"
#include "faults.h"
#include "win32/ui/ui.h"
#include "window_driver.h"

namespace solvane::win32 {
namespace {

using conformance::TestDialog;
using testing::WindowDriver;
namespace form = conformance::form;
using namespace std::chrono_literals;

class Win32ThreadsTest : public ::testing::Test {
 protected:
  CWindowsUi m_ui{::GetModuleHandleW(nullptr)};
};

TEST_F(Win32ThreadsTest, QuitClosesTheWorkersMessageBoxWithNoButton) {
  // Holds -1 until the worker's box has returned; atomic because one thread writes it and another
  // reads it.
  std::atomic<int> nAnswer{-1};
  auto worker = m_ui.StartWorker([&] {
    nAnswer = m_ui.ShowMessageBox(
        {u"Cannot read the file.", u"Solvane", ui::MessageIcon::kError, ui::MessageButtons::kOk}, ui::kNoOwner);
  });
  ASSERT_TRUE(worker);
  EXPECT_NE(worker->Id(), 0u);
  // Makes sure that the quit finds the worker inside its box; the next test covers a quit that
  // comes before it.
  ASSERT_NE(testing::WaitForDialog(L"Solvane"), nullptr);
  EXPECT_FALSE(worker->WaitFor(std::chrono::milliseconds(50))) << "it waits in its box";
  worker->PostQuit();
  EXPECT_TRUE(worker->WaitFor(std::chrono::seconds(10)));
  EXPECT_EQ(nAnswer, ui::kNoButton);
}

TEST_F(Win32ThreadsTest, QuitPostedAtOnceIsNotLost) {
  std::atomic<int> nAnswer{-1};
  // Holds the worker back, so that PostQuit surely comes before ShowMessageBox. It is closed only
  // after the worker has been waited for.
  HANDLE hGo = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto worker = m_ui.StartWorker([&] {
    ::WaitForSingleObject(hGo, INFINITE);
    nAnswer = m_ui.ShowMessageBox({u"Later.", u"Solvane", ui::MessageIcon::kError, ui::MessageButtons::kOk},
                                  ui::kNoOwner);
  });
  ASSERT_TRUE(worker);
  worker->PostQuit();  // before the thread has shown anything
  ::SetEvent(hGo);
  EXPECT_TRUE(worker->WaitFor(std::chrono::seconds(10)));
  EXPECT_EQ(nAnswer, ui::kNoButton);
  ::CloseHandle(hGo);
}

TEST_F(Win32ThreadsTest, AWorkerThatFaultsEndsAloneAndTheProcessGoesOn) {
  auto worker = m_ui.StartWorker([] { testing::WriteThroughNull(); });
  ASSERT_TRUE(worker);
  EXPECT_TRUE(worker->WaitFor(std::chrono::seconds(10)));
  auto next = m_ui.StartWorker([] {});
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->WaitFor(std::chrono::seconds(10)));
}

// A window on the UI thread that the worker calls into, as COM's calls to this thread's objects do.
class CallTarget {
 public:
  CallTarget() {
    // A message-only window is never visible, but other threads can send to it; such a message
    // runs only when the creating thread handles messages.
    m_hWnd = ::CreateWindowExW(0, L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  }
  // DestroyWindow works only on the thread that created the window, so the object must be made and
  // destroyed on the same thread.
  ~CallTarget() { ::DestroyWindow(m_hWnd); }
  HWND Handle() const { return m_hWnd; }

 private:
  HWND m_hWnd;
};

TEST_F(Win32ThreadsTest, DispatchingWaitServesTheWorkersCallsToThisThread) {
  CallTarget target;
  std::atomic<bool> bAnswered{false};
  auto worker = m_ui.StartWorker([&] {
    ::SendMessageW(target.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"from the worker"));
    // Set only after SendMessageW has returned, which means that the UI thread has handled the
    // text.
    bAnswered = true;
  });
  ASSERT_TRUE(worker);
  EXPECT_FALSE(worker->WaitFor(std::chrono::milliseconds(200))) << "a plain wait serves nothing";
  EXPECT_TRUE(worker->WaitDispatching(std::chrono::seconds(10)));
  EXPECT_TRUE(bAnswered);
  wchar_t szText[32] = {};
  ::GetWindowTextW(target.Handle(), szText, 32);
  EXPECT_STREQ(szText, L"from the worker");
}

TEST_F(Win32ThreadsTest, DispatchingWaitTimesOutWhileTheWorkerRuns) {
  HANDLE hGo = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  auto worker = m_ui.StartWorker([hGo] { ::WaitForSingleObject(hGo, INFINITE); });
  ASSERT_TRUE(worker);
  EXPECT_FALSE(worker->WaitDispatching(std::chrono::milliseconds(100)));
  ::SetEvent(hGo);
  // The event has to be set before this and closed after it: the worker waits on it without a
  // limit, so resetting first would hang.
  worker.reset();  // waits for the thread
  ::CloseHandle(hGo);
}

TEST_F(Win32ThreadsTest, ProgressPostsReachTheBarInOrderAndStopWhenTheWindowCloses) {
  TestDialog dialog(form::kTemplate);
  std::shared_ptr<ui::ProgressPoster> poster;
  // Declared after poster, so that on any exit the worker goes first and its thread is done with
  // the poster.
  std::unique_ptr<ui::Worker> worker;
  dialog.m_onInit = [&](ui::DialogView& view) {
    // Made during init, while the bar exists, and kept outside the handler because the worker and
    // the last post below still use it.
    poster = view.MakeProgressPoster(form::kProgress);
    worker = m_ui.StartWorker([&] {
      poster->PostRange(0, 40);
      for (int i = 1; i <= 30; ++i) poster->PostPosition(i);
    });
  };
  WindowDriver driver(L"Every Control", [&](HWND hDialog) {
    const HWND hBar = ::GetDlgItem(hDialog, form::kProgress);
    // Looks up to 500 times, 10 ms apart, so a bar that never gets to 30 fails the checks after
    // about 5 seconds.
    for (int i = 0; i < 500 && ::SendMessageW(hBar, PBM_GETPOS, 0, 0) != 30; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(::SendMessageW(hBar, PBM_GETPOS, 0, 0), 30);
    // With FALSE the message answers with the upper limit of the range, the 40 that was posted
    // before the positions.
    EXPECT_EQ(::SendMessageW(hBar, PBM_GETRANGE, FALSE, 0), 40);
    testing::Click(hDialog, ui::kIdCancel);
  });
  EXPECT_EQ(m_ui.RunModal(dialog, ui::kNoOwner), ui::kIdCancel);
  worker.reset();
  poster->PostPosition(5);  // the window is gone: dropped
}

TEST_F(Win32ThreadsTest, WaitCursorNestsAndRestores) {
  const HCURSOR hArrow = ::LoadCursorW(nullptr, IDC_ARROW);
  const HCURSOR hWait = ::LoadCursorW(nullptr, IDC_WAIT);
  ::SetCursor(hArrow);
  // The arrow set just above is the cursor that the outermost end has to bring back.
  m_ui.BeginWaitCursor();
  m_ui.BeginWaitCursor();
  EXPECT_EQ(::GetCursor(), hWait);
  // Two begins need two ends; after this one the outer begin still counts.
  m_ui.EndWaitCursor();
  EXPECT_EQ(::GetCursor(), hWait) << "until the outer end";
  m_ui.EndWaitCursor();
  EXPECT_EQ(::GetCursor(), hArrow);
  m_ui.EndWaitCursor();  // one too many changes nothing
  EXPECT_EQ(::GetCursor(), hArrow);
}

TEST_F(Win32ThreadsTest, ClipboardTakesTheTextAndTheBlock) {
  auto memory = m_ui.AllocateClipboardText(4);
  ASSERT_TRUE(memory);
  ASSERT_EQ(memory->Units().size(), 4u);
  // Three characters and the literal's terminating zero, which the text on the clipboard needs.
  std::copy_n(u"<%A", 4, memory->Units().begin());
  auto clipboard = m_ui.OpenClipboard();
  ASSERT_TRUE(clipboard);
  // Clears what was there, so the text read back below can only come from this block.
  EXPECT_TRUE(clipboard->Empty());
  EXPECT_TRUE(clipboard->SetUnicodeText(memory));
  EXPECT_FALSE(memory) << "the clipboard owns the block";
  EXPECT_TRUE(clipboard->Close());
  clipboard.reset();

  ASSERT_TRUE(::OpenClipboard(nullptr));
  // The clipboard keeps ownership of this handle: it is locked for reading and unlocked, but not
  // freed, and is not used after the close.
  const HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
  ASSERT_NE(hData, nullptr);
  EXPECT_STREQ(static_cast<const wchar_t*>(::GlobalLock(hData)), L"<%A");
  ::GlobalUnlock(hData);
  ::CloseClipboard();
}

TEST_F(Win32ThreadsTest, ClipboardRefusesWhileAnotherThreadHoldsItOpen) {
  HANDLE hOpened = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE hRelease = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([&] {
    CallTarget window;  // another program's window, as far as the clipboard can tell
    ::OpenClipboard(window.Handle());
    ::SetEvent(hOpened);
    ::WaitForSingleObject(hRelease, INFINITE);
    ::CloseClipboard();
  });
  ::WaitForSingleObject(hOpened, INFINITE);
  // The holder signals only after its call to open and keeps the clipboard until hRelease is set,
  // so this attempt falls in between.
  EXPECT_FALSE(m_ui.OpenClipboard());
  ::SetEvent(hRelease);
  // Once the thread has ended, its CloseClipboard call has been made and the next attempt can
  // succeed.
  holder.join();
  EXPECT_TRUE(m_ui.OpenClipboard());
  ::CloseHandle(hOpened);
  ::CloseHandle(hRelease);
}

}  // namespace
}  // namespace solvane::win32

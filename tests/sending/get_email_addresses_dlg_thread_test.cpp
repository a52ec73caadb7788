// The gathering window and its worker overlapping for real: a host call of the worker blocks at a gate
// while the window ticks or is cancelled. Meant to run under ThreadSanitizer as well.

#include "sending/get_email_addresses_dlg.h"
#include "sending/message_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "gather_support.h"
#include "sending/get_email_addresses_template.h"
#include "sim/os/os.h"
#include "sim/outlook/outlook.h"
#include "sim/ui/ui.h"
#include "state/addin_state.h"
#include "threaded_ui.h"

namespace solvane {
namespace {

using namespace std::chrono_literals;

// Where a worker's host call waits until the test lets it go on.
class CGate {
 public:
  void Arrive() {
    std::unique_lock lock(m_mutex);
    m_bArrived = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_bOpen; });
  }
  void WaitArrived() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_bArrived; });
  }
  void Open() {
    std::lock_guard lock(m_mutex);
    m_bOpen = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_bArrived = false;
  bool m_bOpen = false;
};

class GatheringThreadTest : public ::testing::Test {
 protected:
  GatheringThreadTest() {
    m_outlook.AddPerson(u"Alice Archer", u"alice@x.org");
    m_outlook.AddPerson(u"Carol", u"carol@x.org");
    m_state.Application = m_outlook.Application();
    m_state.SourceItem = m_outlook.NewMail({.To = u"Alice Archer; Carol"});
    // The first address read (Carol's, recipients going last to first) waits at the gate, then fails.
    m_outlook.Faults().Add({.Member = "Recipient.get_Address", .NthCall = 1, .Hook = [this] { m_gate.Arrive(); }});
  }

  // A failed test must not leave the worker at the gate while the window waits for it.
  ~GatheringThreadTest() override { m_gate.Open(); }

  CGetEmailAddressesDlg& Start() {
    m_dialog.OnInitDialog(m_view);
    m_gate.WaitArrived();
    return m_dialog;
  }

  sim::COutlook m_outlook;
  CThreadedUi m_ui;
  sim::CHeadlessUi m_headless;  // only for the window's controls; the test thread is its UI thread
  sim::CHeadlessDialogView m_view{m_headless, GetEmailAddressesTemplate(), 1};
  sim::CMemoryOs m_os;
  SAddinState m_state;
  CGate m_gate;
  CRecipientsSource m_source{m_state, m_outlook.Threading()};
  CGetEmailAddressesDlg m_dialog{m_state, m_ui, m_source};  // last: waits for its worker first
};

// Cancel waits its 2000 ms, then ends the window with an empty list although the worker is still in its
// host call; the worker, let go afterwards, writes nothing the window or the add-in state can see.
TEST_F(GatheringThreadTest, CancelWhileAHostCallBlocksPastTheWait) {
  CGetEmailAddressesDlg& dialog = Start();
  const auto start = std::chrono::steady_clock::now();
  dialog.OnCommand(kIdGatherCancel, m_view);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 2000ms);
  ASSERT_TRUE(m_view.Ended());
  EXPECT_EQ(m_view.Result(), ui::kIdCancel);
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());

  m_gate.Open();
  dialog.OnTimer(1, m_view);  // a tick that might still come does nothing
  EXPECT_TRUE(m_ui.BoxTexts().empty());
  EXPECT_TRUE(m_state.RecipientList.IsEmpty());
  EXPECT_EQ(m_state.RecipientList.Size(), 0u);
}

// Ticks while the worker is busy do nothing; the tick after it completes hands its records over.
TEST_F(GatheringThreadTest, TicksPollTheWorkerUntilItHasPublished) {
  CGetEmailAddressesDlg& dialog = Start();
  dialog.OnTimer(1, m_view);
  EXPECT_FALSE(m_view.Ended());
  m_gate.Open();
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!m_view.Ended() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
    dialog.OnTimer(1, m_view);
  }
  ASSERT_TRUE(m_view.Ended());
  EXPECT_EQ(m_view.Result(), ui::kIdOk);
  EXPECT_EQ(m_state.RecipientList.Size(), 1u);
  EXPECT_EQ(TakeAddresses(m_state.RecipientList), (std::vector<std::u16string>{u"alice@x.org"}));
}

}  // namespace
}  // namespace solvane

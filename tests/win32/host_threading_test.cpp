/*
 * Passes a mail object from the thread that owns it to a worker and checks that the worker's calls
 * run on the owner's thread. The owner makes an IHandOver, the worker enters COM and receives its
 * own reference from it, and the owner dispatches messages while it waits, since the call could
 * not complete otherwise. Reference counts on the fake show afterwards whether each side let go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "fake_dispatch.h"
#include "host/events.h"
#include "host/handover.h"
#include "host/object_base.h"
#include "win32/host/guid.h"
#include "win32/host/handover.h"
#include "win32/host/objects.h"
#include "win32/ui/worker.h"

namespace solvane::win32 {
namespace {

using testing::FakeDispatch;
using testing::MakeFake;

class Win32HostThreadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    m_spFake = MakeFake();
    m_spFake->Answer(ToGuid(host::kIID_MailItem));
    m_spFake->Property(L"Subject", testing::TextVariant(L"From the user's thread").Get());
    m_spMail = MakeMailItem(ComPtr<IDispatch>(m_spFake.Get()));
  }
  void TearDown() override {
    m_spMail.Reset();
    m_spFake.Reset();
    ::CoUninitialize();
  }

  CComThreading m_threading;
  ComPtr<FakeDispatch> m_spFake;
  host::Ref<host::IMailItem> m_spMail;
};

TEST_F(Win32HostThreadingTest, WorkerCallsReachTheObjectOnItsOwnThread) {
  std::unique_ptr<host::IHandOver> handOver;
  ASSERT_EQ(m_threading.HandOver(m_spMail.Get(), host::IMailItem::kIid, handOver), host::status::Ok);
  std::u16string strSubject;
  host::Status stEnter = host::status::Fail;
  host::Status stReceive = host::status::Fail;
  // The lambda captures the test's locals by reference; they are read only after the wait has
  // reported the worker done.
  auto worker = CWindowsWorker::Start([&] {
    // Declared before spMail, so it is destroyed after it: the received object is released while
    // the worker is still inside COM.
    std::unique_ptr<host::IThreadScope> scope;
    stEnter = m_threading.EnterThread(scope);
    if (!scope) return;
    host::Ref<host::IMailItem> spMail;
    stReceive = handOver->ReceiveTo(spMail);
    if (spMail) spMail->get_Subject(strSubject);
  });
  ASSERT_TRUE(worker);
  // The worker's call waits for this thread, which must dispatch meanwhile.
  ASSERT_TRUE(worker->WaitDispatching(std::chrono::seconds(20)));
  EXPECT_EQ(stEnter, host::status::Ok);
  EXPECT_EQ(stReceive, host::status::Ok);
  EXPECT_EQ(strSubject, u"From the user's thread");
  const std::vector<testing::SFakeCall> calls = m_spFake->TakeCalls();
  ASSERT_FALSE(calls.empty());
  // The fake records the thread of each call. The worker asked for the subject, yet the last call
  // must carry this thread's id.
  EXPECT_EQ(calls.back().dwThreadId, ::GetCurrentThreadId());
  handOver.reset();
  m_spMail.Reset();
  EXPECT_EQ(m_spFake->RefCount(), 1) << "the worker's proxy let its reference go";
}

TEST_F(Win32HostThreadingTest, AHandOverNeverReceivedGivesItsReferenceBack) {
  std::unique_ptr<host::IHandOver> handOver;
  ASSERT_EQ(m_threading.HandOver(m_spMail.Get(), host::IMailItem::kIid, handOver), host::status::Ok);
  // m_spFake and the mail object account for two references, so a higher count shows that the
  // hand-over holds one too.
  EXPECT_GT(m_spFake->RefCount(), 2);
  handOver.reset();
  m_spMail.Reset();
  EXPECT_EQ(m_spFake->RefCount(), 1);
}

TEST_F(Win32HostThreadingTest, OnlyTheAdaptersObjectsCanBeHandedOver) {
  // Implements a host interface directly in the test, with no COM object of the adapter behind it,
  // so there is nothing to marshal.
  class CForeign final : public host::UncountedObject<host::IApplicationEvents> {
   public:
    void ItemSend(host::IObject*, bool&) override {}
  } foreign;
  std::unique_ptr<host::IHandOver> handOver;
  EXPECT_EQ(m_threading.HandOver(&foreign, host::kIID_ApplicationEvents, handOver), host::status::InvalidArg);
  EXPECT_FALSE(handOver);
}

// SetUp already chose this thread's apartment, so EnterThread must fail and leave the scope empty.
TEST_F(Win32HostThreadingTest, AThreadInAnotherApartmentIsNotEntered) {
  std::unique_ptr<host::IThreadScope> scope;
  EXPECT_TRUE(host::Failed(m_threading.EnterThread(scope))) << "this thread is in a single-threaded apartment";
  EXPECT_FALSE(scope);
}

}  // namespace
}  // namespace solvane::win32

/*
 * Checks the bookkeeping of the simulated Outlook: how many references are out on its objects, how
 * many event connections are live, and when it releases its sinks. The tests take Ref handles and
 * subscriptions through the fixture, then compare the simulation's counters as these come and go.
 * The last test builds a COutlook of its own, since it has to see what happens when that object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include "host/connection_point.h"
#include "host/inspector.h"
#include "host/inspectors.h"
#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

TEST_F(OutlookTest, EveryCountTakenOnTheSimulationsObjectsIsTallied) {
  EXPECT_EQ(m_outlook.References(), 1);  // the fixture's application
  {
    Ref<host::IMailItem> spMail = m_outlook.NewMail({.To = u"a@x.org"});
    Ref<host::IRecipients> spRecipients = RecipientsOf(spMail.Get());
    Ref<host::IRecipient> spRecipient;
    ASSERT_EQ(spRecipients->Item(Variant::I4(1), spRecipient), status::Ok);
    Ref<host::IRecipient> spCopy = spRecipient;
    // The application, spMail, spRecipients, spRecipient and spCopy make five: copying a Ref takes
    // a count of its own, even on the same object.
    EXPECT_EQ(m_outlook.References(), 5);
  }
  EXPECT_EQ(m_outlook.References(), 1);
  m_spApplication.Reset();
  EXPECT_EQ(m_outlook.References(), 0);
}

TEST_F(OutlookTest, LiveSubscriptionsCountConnectionsUntilTheyEnd) {
  auto spRecorder = Recorder("sink");
  host::Subscription application{host::IApplicationEvents::kIid};
  host::Subscription inspector{host::IInspectorEvents::kIid};
  Ref<host::IInspector> spWindow = m_outlook.NewInspector(m_outlook.NewMail({}).Get());
  ASSERT_EQ(application.Subscribe(m_spApplication.Get(), static_cast<host::IApplicationEvents*>(spRecorder.Get())),
            status::Ok);
  ASSERT_EQ(inspector.Subscribe(spWindow.Get(), static_cast<host::IInspectorEvents*>(spRecorder.Get())), status::Ok);
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 2u);
  // Cookies differ between the two sources, so the inspector's cookie can stand for an unknown one
  // at the application's connection point below.
  EXPECT_NE(application.Cookie(), inspector.Cookie());

  ASSERT_EQ(application.Unsubscribe(m_spApplication.Get()), status::Ok);
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 1u);
  Ref<host::IConnectionPoint> spPoint;
  Ref<host::IConnectionPointContainer> spContainer;
  ASSERT_EQ(Ref<host::IObject>(m_spApplication).QueryTo(spContainer), status::Ok);
  ASSERT_EQ(spContainer->FindConnectionPoint(host::IApplicationEvents::kIid, spPoint), status::Ok);
  EXPECT_EQ(spPoint->Unadvise(inspector.Cookie()), status::NoConnection);  // another source's cookie
  EXPECT_EQ(spContainer->FindConnectionPoint(host::IInspectorEvents::kIid, spPoint), status::NoConnection);
}

TEST_F(OutlookTest, AdviseNeedsASinkThatAnswersTheEventInterface) {
  auto spRecorder = Recorder("sink");
  Ref<host::IMailItem> spNotASink = m_outlook.NewMail({});
  host::Subscription subscription{host::IApplicationEvents::kIid};
  // The two failures differ by side: a sink that lacks the event interface gives CannotConnect,
  // while a source without connection points gives NoInterface.
  EXPECT_EQ(subscription.Subscribe(m_spApplication.Get(), spNotASink.Get()), status::CannotConnect);
  EXPECT_EQ(subscription.Subscribe(spNotASink.Get(), static_cast<host::IApplicationEvents*>(spRecorder.Get())),
            status::NoInterface);  // a mail item raises no events
  EXPECT_EQ(m_outlook.LiveSubscriptions(), 0u);
}

TEST(Outlook, EndingTheSimulationLetsGoOfTheSinksItHolds) {
  std::vector<std::string> arrJournal;
  bool bReleased = false;
  // The destructor writes through a reference, so bReleased is declared outside the block that
  // ends the last reference to the sink.
  class CWatched : public CRecorder {
   public:
    CWatched(std::vector<std::string>& journal, bool& bReleased) : CRecorder(journal, "w"), m_bReleased(bReleased) {}
    ~CWatched() override { m_bReleased = true; }

   private:
    bool& m_bReleased;
  };
  {
    // Locals go in reverse order, so spSink, subscription and spApplication are gone before
    // outlook is destroyed.
    COutlook outlook;
    auto spApplication = outlook.Application();
    host::Subscription subscription{host::IApplicationEvents::kIid};
    auto spSink = host::Make<CWatched>(arrJournal, bReleased);
    ASSERT_EQ(subscription.Subscribe(spApplication.Get(), static_cast<host::IApplicationEvents*>(spSink.Get())),
              status::Ok);
  }
  EXPECT_TRUE(bReleased);
}

}  // namespace
}  // namespace solvane::sim::testing

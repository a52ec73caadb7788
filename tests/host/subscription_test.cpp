/*
 * Checks that Subscription connects a sink to a source, keeps the cookie it is given and hands it
 * back on unsubscribing. The calls run through fakes: CSource looks up the connection point, and
 * CPoint counts the calls and returns the statuses a test has set. Each test gets fresh fakes from
 * the fixture, so the counts start at zero.
 */
#include "host/subscription.h"

#include <gtest/gtest.h>

#include "host/connection_point.h"
#include "host/events.h"
#include "host/object_base.h"
#include "host/ref.h"

namespace solvane::host {
namespace {

// A source with one connection point for InspectorEvents that hands out cookie 41, counts the calls it
// receives and fails them on request.
class CPoint : public Object<IConnectionPoint> {
 public:
  // Counts the attempt even when it fails, and leaves the cookie untouched then. The sink is
  // ignored, so no event ever reaches it from here.
  Status Advise(IObject*, std::uint32_t& cookie) override {
    ++m_nAdvise;
    if (Failed(m_stAdvise)) return m_stAdvise;
    cookie = 41;
    return status::Ok;
  }
  Status Unadvise(std::uint32_t cookie) override {
    ++m_nUnadvise;
    m_dwLastUnadvised = cookie;
    return m_stUnadvise;
  }

  int m_nAdvise = 0;
  int m_nUnadvise = 0;
  std::uint32_t m_dwLastUnadvised = 0;
  Status m_stAdvise = status::Ok;
  Status m_stUnadvise = status::Ok;
};

class CSource : public Object<IConnectionPointContainer> {
 public:
  Status FindConnectionPoint(const Iid& events, Ref<IConnectionPoint>& out) override {
    // Cleared first, so a refused identifier leaves the caller with an empty reference.
    out.Reset();
    if (events != IInspectorEvents::kIid) return status::NoConnection;
    out = m_spPoint;
    return status::Ok;
  }
  Ref<CPoint> m_spPoint = Make<CPoint>();
};

// Uncounted because the fixture holds it as a plain member, which a counted release must not
// delete.
class CSink : public UncountedObject<IInspectorEvents> {
 public:
  void Activate() override {}
  void Deactivate() override {}
  void Close() override {}
};

class SubscriptionTest : public ::testing::Test {
 protected:
  // Must stay ahead of m_point, which binds to the point inside this source; members are
  // initialised in declaration order.
  Ref<CSource> m_spSource = Make<CSource>();
  CPoint& m_point = *m_spSource->m_spPoint.Get();
  CSink m_sink;
  Subscription m_subscription{IInspectorEvents::kIid};
};

TEST_F(SubscriptionTest, StartsNotSubscribedWithTheDistinctCookie) {
  EXPECT_FALSE(m_subscription.IsSubscribed());
  EXPECT_EQ(m_subscription.Cookie(), Subscription::kNotSubscribed);
}

TEST_F(SubscriptionTest, SubscribeKeepsTheHostsCookieAndUnsubscribeGivesItBack) {
  ASSERT_EQ(m_subscription.Subscribe(m_spSource.Get(), &m_sink), status::Ok);
  EXPECT_TRUE(m_subscription.IsSubscribed());
  EXPECT_EQ(m_subscription.Cookie(), 41u);

  EXPECT_EQ(m_subscription.Unsubscribe(m_spSource.Get()), status::Ok);
  EXPECT_EQ(m_point.m_dwLastUnadvised, 41u);
  EXPECT_EQ(m_subscription.Cookie(), Subscription::kNotSubscribed);
}

TEST_F(SubscriptionTest, SubscribingTwiceFailsWithoutCallingTheHost) {
  ASSERT_EQ(m_subscription.Subscribe(m_spSource.Get(), &m_sink), status::Ok);
  // The refused second call must leave the first subscription intact: one Advise, and still cookie
  // 41.
  EXPECT_EQ(m_subscription.Subscribe(m_spSource.Get(), &m_sink), status::Fail);
  EXPECT_EQ(m_point.m_nAdvise, 1);
  EXPECT_EQ(m_subscription.Cookie(), 41u);
}

TEST_F(SubscriptionTest, AFailedSubscribeLeavesItNotSubscribed) {
  m_point.m_stAdvise = status::CannotConnect;
  EXPECT_EQ(m_subscription.Subscribe(m_spSource.Get(), &m_sink), status::CannotConnect);
  EXPECT_FALSE(m_subscription.IsSubscribed());

  // CSource knows only IInspectorEvents, so its NoConnection has to come through Subscribe
  // unchanged.
  Subscription wrongEvents{IApplicationEvents::kIid};
  EXPECT_EQ(wrongEvents.Subscribe(m_spSource.Get(), &m_sink), status::NoConnection);
  EXPECT_EQ(m_subscription.Subscribe(nullptr, &m_sink), status::Pointer);
  EXPECT_FALSE(m_subscription.IsSubscribed());
}

TEST_F(SubscriptionTest, UnsubscribingWhenNotSubscribedFailsWithoutCallingTheHost) {
  EXPECT_EQ(m_subscription.Unsubscribe(m_spSource.Get()), status::NoConnection);
  EXPECT_EQ(m_point.m_nUnadvise, 0);
}

TEST_F(SubscriptionTest, UnsubscribeResetsTheCookieEvenWhenTheHostFails) {
  ASSERT_EQ(m_subscription.Subscribe(m_spSource.Get(), &m_sink), status::Ok);
  m_point.m_stUnadvise = status::NoConnection;
  EXPECT_EQ(m_subscription.Unsubscribe(m_spSource.Get()), status::NoConnection);
  EXPECT_FALSE(m_subscription.IsSubscribed());

  // Subscribing again works because the failed Unsubscribe still reset the cookie. The point is
  // still set to answer NoConnection, so the Pointer status below comes from the null source and
  // not from the point.
  ASSERT_EQ(m_subscription.Subscribe(m_spSource.Get(), &m_sink), status::Ok);
  EXPECT_EQ(m_subscription.Unsubscribe(nullptr), status::Pointer);
  EXPECT_FALSE(m_subscription.IsSubscribed());
}

}  // namespace
}  // namespace solvane::host

/*
 * Raises COM events from a fake dispatch object into sinks on the product's side and checks what
 * arrives, what goes back and what is refused. A test connects a sink to the fake source through
 * host::Subscription, fires a DISPID with VARIANT arguments at the matching connection point, and
 * reads the outcome from SHeard, which the sinks share by reference. Answers travel the other way
 * through a by-reference VARIANT_BOOL. Subscribing has to come before firing, and the
 * subscriptions are local to the test bodies, so they are gone before TearDown releases the source
 * and leaves COM.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "fake_dispatch.h"
#include "faults.h"
#include "host/command_bar_button.h"
#include "host/events.h"
#include "host/object_base.h"
#include "host/subscription.h"
#include "win32/host/guid.h"
#include "win32/host/objects.h"

namespace solvane::win32 {
namespace {

using testing::FakeDispatch;
using testing::MakeFake;

// The product's side of the events: one sink per event interface, each noting what it heard.
struct SHeard {
  // Kept in order of arrival, so one comparison checks both which events came and their sequence.
  std::vector<std::string> arrEvents;
  bool bItemIsMail = false;
  bool bCancel = false;  // what the sinks answer through a cancel flag
  // Empty by default, and Close then does nothing further.
  std::function<void()> closeAlso;  // what Close does after noting it
};

class CApplicationSink final : public host::UncountedObject<host::IApplicationEvents> {
 public:
  explicit CApplicationSink(SHeard& heard) : m_heard(heard) {}
  void ItemSend(host::IObject* item, bool& cancel) override {
    host::Ref<host::IMailItem> spMail;
    // True only if the item is not null, the query for IMailItem succeeds and it yields an object.
    // A null item stops at the first condition and gives false.
    m_heard.bItemIsMail = item && host::Succeeded(host::Ref<host::IObject>(item).QueryTo(spMail)) && spMail;
    m_heard.arrEvents.push_back("ItemSend");
    // Written on each call, with false as well as true, so the value the caller passed in does not
    // survive.
    cancel = m_heard.bCancel;
  }

 private:
  SHeard& m_heard;
};

class CInspectorsSink final : public host::UncountedObject<host::IInspectorsEvents> {
 public:
  explicit CInspectorsSink(SHeard& heard) : m_heard(heard) {}
  void NewInspector(host::IInspector* inspector) override {
    m_heard.arrEvents.push_back(inspector ? "NewInspector" : "NewInspector without window");
  }

 private:
  SHeard& m_heard;
};

class CInspectorSink final : public host::UncountedObject<host::IInspectorEvents> {
 public:
  explicit CInspectorSink(SHeard& heard) : m_heard(heard) {}
  void Activate() override { m_heard.arrEvents.push_back("Activate"); }
  void Deactivate() override { m_heard.arrEvents.push_back("Deactivate"); }
  void Close() override {
    // Noted before closeAlso runs, so the event stays in the list even when closeAlso throws or
    // faults.
    m_heard.arrEvents.push_back("Close");
    if (m_heard.closeAlso) m_heard.closeAlso();
  }

 private:
  SHeard& m_heard;
};

class CButtonSink final : public host::UncountedObject<host::ICommandBarButtonEvents> {
 public:
  explicit CButtonSink(SHeard& heard) : m_heard(heard) {}
  void Click(host::ICommandBarButton* button, bool& cancelDefault) override {
    m_heard.arrEvents.push_back(button ? "Click" : "Click without button");
    cancelDefault = m_heard.bCancel;
  }

 private:
  SHeard& m_heard;
};

// Holds one fake application able to raise all four event interfaces and one fake mail item to
// pass as an argument. The thread enters its apartment before any of these objects is made.
class Win32HostEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    m_spSource = MakeFake();
    m_spSource->Answer(ToGuid(host::kIID_Application));
    // A single source carries the four connection points, so every kind of subscription can go
    // through the same application object.
    for (const host::Iid* pIid : {&host::kIID_ApplicationEvents, &host::kIID_InspectorsEvents,
                                  &host::kIID_InspectorEvents, &host::kIID_CommandBarButtonEvents}) {
      m_spSource->AddConnectionPoint(ToGuid(*pIid));
    }
    m_spItem = MakeFake();
    m_spItem->Answer(ToGuid(host::kIID_MailItem));
    m_spHostSource = MakeApplication(ComPtr<IDispatch>(m_spSource.Get()));
  }
  void TearDown() override {
    // The references are dropped while COM is still initialised on this thread; CoUninitialize has
    // to come last.
    m_spHostSource.Reset();
    m_spItem.Reset();
    m_spSource.Reset();
    ::CoUninitialize();
  }

  testing::FakeConnectionPoint& Point(const host::Iid& events) { return m_spSource->Point(ToGuid(events)); }

  ComPtr<FakeDispatch> m_spSource;
  ComPtr<FakeDispatch> m_spItem;
  host::Ref<host::IApplication> m_spHostSource;
  // Declared ahead of the sinks, which bind a reference to it. Members are built in this order and
  // destroyed in reverse, so it outlives them.
  SHeard m_heard;
  CApplicationSink m_applicationSink{m_heard};
  CInspectorsSink m_inspectorsSink{m_heard};
  CInspectorSink m_inspectorSink{m_heard};
  CButtonSink m_buttonSink{m_heard};
};

TEST_F(Win32HostEventsTest, ItemSendReachesTheSinkAndItsCancelGoesBack) {
  host::Subscription subscription(host::kIID_ApplicationEvents);
  ASSERT_EQ(subscription.Subscribe(m_spHostSource.Get(), &m_applicationSink), host::status::Ok);
  EXPECT_EQ(Point(host::kIID_ApplicationEvents).SinkCount(), 1u);

  m_heard.bCancel = true;
  VARIANT_BOOL bCancel = VARIANT_FALSE;
  UniqueVariant item = testing::ObjectVariant(m_spItem.Get());
  VARIANT cancel{};
  // By reference: the VARIANT carries the address of bCancel, and that is the way the sink's
  // answer comes back to the code that fired the event.
  cancel.vt = VT_BOOL | VT_BYREF;
  cancel.pboolVal = &bCancel;
  EXPECT_EQ(Point(host::kIID_ApplicationEvents).Fire(host::IApplicationEvents::kDispItemSend, {item.Get(), cancel}),
            S_OK);
  EXPECT_EQ(m_heard.arrEvents, std::vector<std::string>{"ItemSend"});
  EXPECT_TRUE(m_heard.bItemIsMail);
  // The sink answers with a C++ true, while VARIANT_TRUE is -1. Comparing with the constant
  // catches an answer stored as 1.
  EXPECT_EQ(bCancel, VARIANT_TRUE);

  EXPECT_EQ(subscription.Unsubscribe(m_spHostSource.Get()), host::status::Ok);
  EXPECT_EQ(Point(host::kIID_ApplicationEvents).SinkCount(), 0u);
  EXPECT_EQ(Point(host::kIID_ApplicationEvents).Unadvises(), 1);
  // The variant holds a reference of its own to the item. Once it is replaced by an empty one,
  // only m_spItem should be left, so a count of 2 would mean that the event path kept one.
  item = UniqueVariant();
  EXPECT_EQ(m_spItem->RefCount(), 1) << "the event's item was let go";
}

TEST_F(Win32HostEventsTest, WindowAndButtonEventsGoByDispid) {
  host::Subscription inspectors(host::kIID_InspectorsEvents);
  host::Subscription inspector(host::kIID_InspectorEvents);
  host::Subscription button(host::kIID_CommandBarButtonEvents);
  ASSERT_EQ(inspectors.Subscribe(m_spHostSource.Get(), &m_inspectorsSink), host::status::Ok);
  ASSERT_EQ(inspector.Subscribe(m_spHostSource.Get(), &m_inspectorSink), host::status::Ok);
  ASSERT_EQ(button.Subscribe(m_spHostSource.Get(), &m_buttonSink), host::status::Ok);

  // The same fake serves as the new window and later as the clicked button; here only its arrival
  // as a non-null object matters.
  UniqueVariant window = testing::ObjectVariant(m_spItem.Get());
  Point(host::kIID_InspectorsEvents).Fire(host::IInspectorsEvents::kDispNewInspector, {window.Get()});
  // 0xF002 sits between known events on purpose: it must return S_OK like the others, add nothing
  // to the list and leave the following Close working.
  for (DISPID id : {host::IInspectorEvents::kDispActivate, host::IInspectorEvents::kDispDeactivate, 0xF002,
                    host::IInspectorEvents::kDispClose}) {
    EXPECT_EQ(Point(host::kIID_InspectorEvents).Fire(id, {}), S_OK);
  }
  m_heard.bCancel = true;
  VARIANT_BOOL bCancelDefault = VARIANT_FALSE;
  VARIANT cancel{};
  cancel.vt = VT_BOOL | VT_BYREF;
  cancel.pboolVal = &bCancelDefault;
  Point(host::kIID_CommandBarButtonEvents).Fire(host::ICommandBarButtonEvents::kDispClick, {window.Get(), cancel});
  EXPECT_EQ(m_heard.arrEvents,
            (std::vector<std::string>{"NewInspector", "Activate", "Deactivate", "Close", "Click"}))
      << "an event of another DISPID is accepted and ignored";
  EXPECT_EQ(bCancelDefault, VARIANT_TRUE);

  for (host::Subscription* pSubscription : {&inspectors, &inspector, &button}) {
    EXPECT_EQ(pSubscription->Unsubscribe(m_spHostSource.Get()), host::status::Ok);
  }
}

// Events whose arguments a faulty host got wrong: nothing reaches the product, nothing breaks.
struct SBadEventCase {
  const char* name;
  // A function rather than a ready list, because the table is built before any test runs, while
  // the item and the cancel flag exist only inside a running test.
  std::function<std::vector<VARIANT>(IDispatch* pItem, VARIANT_BOOL* pCancel)> arguments;
};

class Win32HostBadEventTest : public Win32HostEventsTest, public ::testing::WithParamInterface<SBadEventCase> {};

TEST_P(Win32HostBadEventTest, IsRefusedWithoutReachingTheSink) {
  host::Subscription subscription(host::kIID_ApplicationEvents);
  ASSERT_EQ(subscription.Subscribe(m_spHostSource.Get(), &m_applicationSink), host::status::Ok);
  VARIANT_BOOL bCancel = VARIANT_FALSE;
  const HRESULT hr = Point(host::kIID_ApplicationEvents)
                         .Fire(host::IApplicationEvents::kDispItemSend, GetParam().arguments(m_spItem.Get(), &bCancel));
  EXPECT_TRUE(FAILED(hr));
  EXPECT_TRUE(m_heard.arrEvents.empty());
  // Cases that pass the flag's address, such as EmptyItem, show here that a refused event writes
  // nothing through it.
  EXPECT_EQ(bCancel, VARIANT_FALSE);
  subscription.Unsubscribe(m_spHostSource.Get());
}

// Builds a by-reference boolean that only borrows the address, so the flag has to outlive the
// event. A null address still gives a well-formed type, which is what NullCancelReference needs.
VARIANT Flag(VARIANT_BOOL* p) {
  VARIANT v{};
  v.vt = VT_BOOL | VT_BYREF;
  v.pboolVal = p;
  return v;
}

// Takes no reference on the object, so nothing has to be cleared afterwards; the fixture's
// m_spItem keeps it alive during the event.
VARIANT Dispatch(IDispatch* p) {
  VARIANT v{};
  v.vt = VT_DISPATCH;
  v.pdispVal = p;
  return v;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32HostBadEventTest,
    ::testing::Values(
        SBadEventCase{"NoArguments", [](IDispatch*, VARIANT_BOOL*) { return std::vector<VARIANT>{}; }},
        SBadEventCase{"NoCancel", [](IDispatch* p, VARIANT_BOOL*) { return std::vector<VARIANT>{Dispatch(p)}; }},
        SBadEventCase{"EmptyItem",
                      [](IDispatch*, VARIANT_BOOL* pCancel) { return std::vector<VARIANT>{VARIANT{}, Flag(pCancel)}; }},
        SBadEventCase{"TextForItem",
                      [](IDispatch*, VARIANT_BOOL* pCancel) {
                        // An integer, 5, in the item's place: the variant is not empty, but it
                        // holds no object.
                        VARIANT text{};
                        text.vt = VT_I4;
                        text.lVal = 5;
                        return std::vector<VARIANT>{text, Flag(pCancel)};
                      }},
        SBadEventCase{"CancelByValue",
                      [](IDispatch* p, VARIANT_BOOL*) {
                        // The type is VT_BOOL without VT_BYREF, so there is a value but no address
                        // to write an answer to.
                        VARIANT flag{};
                        flag.vt = VT_BOOL;
                        return std::vector<VARIANT>{Dispatch(p), flag};
                      }},
        SBadEventCase{"NullCancelReference",
                      [](IDispatch* p, VARIANT_BOOL*) { return std::vector<VARIANT>{Dispatch(p), Flag(nullptr)}; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Fires Close three times on one subscription: with a C++ exception, with a memory fault and with
// nothing added. The failures must come back as HRESULTs instead of unwinding into the caller.
TEST_F(Win32HostEventsTest, AnExceptionOrAFaultInTheSinkStaysOnTheProductsSide) {
  host::Subscription subscription(host::kIID_InspectorEvents);
  ASSERT_EQ(subscription.Subscribe(m_spHostSource.Get(), &m_inspectorSink), host::status::Ok);
  m_heard.closeAlso = [] { throw std::runtime_error("raised by the product"); };
  EXPECT_TRUE(FAILED(Point(host::kIID_InspectorEvents).Fire(host::IInspectorEvents::kDispClose, {})));
  // A write through a null pointer is a hardware fault, not a C++ exception, so an ordinary catch
  // clause for exceptions is not enough to stop it.
  m_heard.closeAlso = testing::WriteThroughNull;
  EXPECT_EQ(Point(host::kIID_InspectorEvents).Fire(host::IInspectorEvents::kDispClose, {}), E_UNEXPECTED);
  m_heard.closeAlso = nullptr;
  // The same connection still delivers after both failures, so neither of them cost the
  // subscription.
  EXPECT_EQ(Point(host::kIID_InspectorEvents).Fire(host::IInspectorEvents::kDispClose, {}), S_OK);
  EXPECT_EQ(m_heard.arrEvents, (std::vector<std::string>{"Close", "Close", "Close"}));
  subscription.Unsubscribe(m_spHostSource.Get());
}

TEST_F(Win32HostEventsTest, SubscribingNeedsASinkOfTheEventsAndASourceThatRaisesThem) {
  // A sink of the application's events cannot take the inspectors'.
  host::Subscription inspectors(host::kIID_InspectorsEvents);
  EXPECT_EQ(inspectors.Subscribe(m_spHostSource.Get(), &m_applicationSink), host::status::CannotConnect);
  EXPECT_FALSE(inspectors.IsSubscribed());
  // No advise was counted, so the mismatch was found without the source's connection point taking
  // the sink.
  EXPECT_EQ(Point(host::kIID_InspectorsEvents).Advises(), 0);

  ComPtr<FakeDispatch> spSilent = MakeFake();  // no connection points at all
  host::Subscription application(host::kIID_ApplicationEvents);
  // The sink fits this time, so the failure comes from the source alone. The temporary application
  // lives until the end of the full expression, which covers the whole Subscribe call.
  EXPECT_EQ(application.Subscribe(MakeApplication(ComPtr<IDispatch>(spSilent.Get())).Get(), &m_applicationSink),
            host::status::NoInterface);
  EXPECT_FALSE(application.IsSubscribed());
}

}  // namespace
}  // namespace solvane::win32

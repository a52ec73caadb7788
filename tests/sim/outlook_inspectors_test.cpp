/*
 * Follows mail windows from opening through activation to closing, and checks the events raised,
 * the list of open windows and what closing does to the item. Events are checked through the
 * shared journal, so a recorder has to be subscribed before the action under test. The item's fate
 * depends on the close mode and on whether it was ever saved: it is saved, returned to its saved
 * state, or removed.
 */
#include <gtest/gtest.h>

#include "host/inspector.h"
#include "host/inspectors.h"
#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

class InspectorsTest : public OutlookTest {
 protected:
  Ref<host::IInspectors> Inspectors() {
    Ref<host::IInspectors> spInspectors;
    EXPECT_EQ(m_spApplication->get_Inspectors(spInspectors), status::Ok);
    return spInspectors;
  }

  // A window on a new message, with a recorder on its events.
  Ref<host::IInspector> Open(const std::string& name, std::u16string subject = u"Draft") {
    // The window exists before its recorder is connected, so the journal starts with what happens
    // to the window afterwards.
    Ref<host::IInspector> spWindow = m_outlook.NewInspector(m_outlook.NewMail({.Subject = std::move(subject)}).Get());
    // The reference stays valid across the next line, which grows the other vector, not this one.
    auto& subscription = m_arrSubscriptions.emplace_back(host::IInspectorEvents::kIid);
    m_arrRecorders.push_back(Recorder(name));
    EXPECT_EQ(subscription.Subscribe(spWindow.Get(), static_cast<host::IInspectorEvents*>(m_arrRecorders.back().Get())),
              status::Ok);
    return spWindow;
  }

  std::vector<host::Subscription> m_arrSubscriptions;
  std::vector<Ref<CRecorder>> m_arrRecorders;
};

TEST_F(InspectorsTest, NewInspectorIsRaisedAndTheWindowIsListedWithItsItem) {
  auto spRecorder = Recorder("addin");
  host::Subscription subscription{host::IInspectorsEvents::kIid};
  // Subscribed on the collection and before the window opens; the event is raised during
  // NewInspector on the simulation and would be missed later.
  ASSERT_EQ(subscription.Subscribe(Inspectors().Get(), static_cast<host::IInspectorsEvents*>(spRecorder.Get())),
            status::Ok);
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Draft"});
  Ref<host::IInspector> spWindow = m_outlook.NewInspector(spMail.Get());
  EXPECT_EQ(m_arrJournal, std::vector<std::string>{"addin NewInspector"});

  std::int32_t nCount = 0;
  EXPECT_EQ(Inspectors()->get_Count(nCount), status::Ok);
  EXPECT_EQ(nCount, 1);
  Ref<host::IInspector> spListed;
  ASSERT_EQ(Inspectors()->Item(Variant::I4(1), spListed), status::Ok);
  Ref<host::IObject> spItem;
  // The window gives its item as a plain object, so AsMail has to ask for the mail interface
  // before the subject can be read.
  ASSERT_EQ(spListed->get_CurrentItem(spItem), status::Ok);
  std::u16string strSubject;
  EXPECT_EQ(AsMail(spItem)->get_Subject(strSubject), status::Ok);
  EXPECT_EQ(strSubject, u"Draft");
}

TEST_F(InspectorsTest, SwitchingWindowsDeactivatesTheOldOneBeforeActivatingTheNew) {
  Ref<host::IInspector> spFirst = Open("first");
  Ref<host::IInspector> spSecond = Open("second");
  // Opening the windows made neither of them active: this first call still returns true, and
  // "first Activate" is the first journal entry.
  EXPECT_TRUE(m_outlook.Activate(spFirst.Get()));
  EXPECT_FALSE(m_outlook.Activate(spFirst.Get()));  // already active: no event
  // One call causes two events, "first Deactivate" and then "second Activate".
  EXPECT_TRUE(m_outlook.Activate(spSecond.Get()));
  EXPECT_TRUE(m_outlook.Deactivate(spSecond.Get()));
  EXPECT_EQ(m_arrJournal,
            (std::vector<std::string>{"first Activate", "first Deactivate", "second Activate", "second Deactivate"}));
}

TEST_F(InspectorsTest, CloseWithDiscardRaisesCloseAndReturnsTheItemToItsSavedState) {
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Saved"});
  // Saving first gives the discard a state to go back to; an item that was never saved would be
  // removed instead.
  ASSERT_EQ(spMail->Save(), status::Ok);
  Ref<host::IInspector> spWindow = m_outlook.NewInspector(spMail.Get());
  auto spRecorder = Recorder("window");
  host::Subscription subscription{host::IInspectorEvents::kIid};
  ASSERT_EQ(subscription.Subscribe(spWindow.Get(), static_cast<host::IInspectorEvents*>(spRecorder.Get())), status::Ok);
  ASSERT_EQ(spMail->put_Subject(u"Edited"), status::Ok);

  EXPECT_EQ(spWindow->Close(host::olDiscard), status::Ok);
  EXPECT_EQ(m_arrJournal, std::vector<std::string>{"window Close"});
  EXPECT_EQ(Current(spMail.Get()).Subject, u"Saved");
  EXPECT_FALSE(m_outlook.IsOpen(spWindow.Get()));
  // Starts at -1 so that the 0 below must come from the call.
  std::int32_t nCount = -1;
  EXPECT_EQ(Inspectors()->get_Count(nCount), status::Ok);
  EXPECT_EQ(nCount, 0);
  Ref<host::IObject> spItem;
  // A closed window answers host calls with a failing status, while the test-side Activate below
  // throws, since using a closed window there is a mistake in the test.
  EXPECT_EQ(spWindow->get_CurrentItem(spItem), status::Exception);
  EXPECT_EQ(spWindow->Close(host::olDiscard), status::Exception);
  EXPECT_THROW(m_outlook.Activate(spWindow.Get()), std::logic_error);
  EXPECT_EQ(subscription.Unsubscribe(spWindow.Get()), status::Ok);  // connections outlive the window
}

TEST_F(InspectorsTest, CloseWithSaveSavesAndDiscardingANeverSavedItemRemovesIt) {
  Ref<host::IMailItem> spKept = m_outlook.NewMail({.Subject = u"Keep"});
  // Closing with olSave files the new item in Drafts, just as calling Save on it does.
  EXPECT_EQ(m_outlook.NewInspector(spKept.Get())->Close(olSave), status::Ok);
  EXPECT_EQ(m_outlook.InspectMail(spKept.Get())->Folder, olFolderDrafts);

  Ref<host::IMailItem> spDropped = m_outlook.NewMail({.Subject = u"Drop"});
  EXPECT_EQ(m_outlook.NewInspector(spDropped.Get())->Close(host::olDiscard), status::Ok);
  // There is no saved state to return to, so discarding takes the item away altogether.
  EXPECT_EQ(m_outlook.InspectMail(spDropped.Get())->Place, EPlace::Removed);

  // The same item can be opened in a window again after its first one closed. A close mode of 2 is
  // refused with InvalidArg.
  EXPECT_EQ(m_outlook.NewInspector(spKept.Get())->Close(2), status::InvalidArg);
}

}  // namespace
}  // namespace solvane::sim::testing

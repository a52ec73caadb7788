/*
 * Follows a mail item through Send: the ItemSend event, the refusal or submission, the copy in
 * Sent Items and the deliveries. Subscribers hear the event first and can cancel it; the check for
 * recipients comes after that. A send that succeeds moves the item out of its folder and records
 * one delivery for each address. The recorders write to the fixture's shared journal, which is how
 * the tests see the order of calls.
 */
#include <gtest/gtest.h>

#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

class SendTest : public OutlookTest {
 protected:
  void Subscribe(host::Subscription& subscription, host::IObject* sink) {
    // ASSERT_EQ returns from this helper alone, so after a failed subscription the calling test
    // still runs on.
    ASSERT_EQ(subscription.Subscribe(m_spApplication.Get(), sink), status::Ok);
  }
};

TEST_F(SendTest, ItemSendReachesEverySubscriberInOrderAndACancelKeepsTheItem) {
  auto spFirst = Recorder("first", /*bCancelSend=*/true);
  auto spSecond = Recorder("second");
  host::Subscription first{host::IApplicationEvents::kIid};
  host::Subscription second{host::IApplicationEvents::kIid};
  Subscribe(first, static_cast<host::IApplicationEvents*>(spFirst.Get()));
  Subscribe(second, static_cast<host::IApplicationEvents*>(spSecond.Get()));

  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Hi", .To = u"ann@x.org"});
  // Saving files the item in Drafts first, so that the cancelled send can be seen to leave it
  // there.
  ASSERT_EQ(spMail->Save(), status::Ok);
  EXPECT_EQ(spMail->Send(), status::Abort);
  // The second recorder is called although the first has already cancelled: a cancel decides the
  // result of Send, not who hears the event.
  EXPECT_EQ(m_arrJournal, (std::vector<std::string>{"first ItemSend", "second ItemSend"}));
  EXPECT_EQ(m_outlook.InspectMail(spMail.Get())->Folder, olFolderDrafts);
  EXPECT_FALSE(Current(spMail.Get()).Sent);
  EXPECT_TRUE(m_outlook.Deliveries().empty());

  // With the cancelling subscriber gone, the same item can be sent again; the earlier Abort left
  // it unsent and usable.
  ASSERT_EQ(first.Unsubscribe(m_spApplication.Get()), status::Ok);
  EXPECT_EQ(spMail->Send(), status::Ok);
  EXPECT_EQ(m_arrJournal.back(), "second ItemSend");
  EXPECT_EQ(m_outlook.InspectMail(spMail.Get())->Place, EPlace::Submitted);
  EXPECT_EQ(CountIn(olFolderDrafts), 0u);
}

// Pairs the flag put on the item with the number of items Sent Items should then hold.
struct SAfterSubmit {
  bool bDeleteAfterSubmit;
  std::size_t nInSentItems;
};

class DeleteAfterSubmitTest : public SendTest, public ::testing::WithParamInterface<SAfterSubmit> {};

TEST_P(DeleteAfterSubmitTest, DecidesWhetherSentItemsKeepsACopy) {
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Hi", .To = u"ann@x.org"});
  ASSERT_EQ(spMail->put_DeleteAfterSubmit(GetParam().bDeleteAfterSubmit), status::Ok);
  ASSERT_EQ(spMail->Send(), status::Ok);
  const auto arrSent = m_outlook.FolderContents(olFolderSentMail);
  ASSERT_EQ(arrSent.size(), GetParam().nInSentItems);
  // With the flag set the folder is empty, and arrSent[0] would read past the end.
  if (!arrSent.empty()) {
    EXPECT_EQ(arrSent[0].Current.Subject, u"Hi");
    EXPECT_TRUE(arrSent[0].Current.Sent);
  }
  bool bSent = false;
  EXPECT_EQ(spMail->get_Sent(bSent), status::Ok);
  EXPECT_TRUE(bSent);
  // After the send the item can still be read through the old reference, but changing or copying
  // it fails.
  EXPECT_EQ(spMail->put_Subject(u"later"), status::Exception);
  Ref<host::IObject> spCopy;
  EXPECT_EQ(spMail->Copy(spCopy), status::Exception);  // it has left the store
}

INSTANTIATE_TEST_SUITE_P(Flag, DeleteAfterSubmitTest, ::testing::Values(SAfterSubmit{true, 0}, SAfterSubmit{false, 1}));

TEST_F(SendTest, DeliversTheContentAsSentToEveryAddressWithListsExpanded) {
  m_outlook.AddPerson(u"Ann Lee", u"ann@x.org");
  m_outlook.AddPerson(u"Bob Ray", u"bob@x.org");
  m_outlook.AddDistributionList(u"Team", {u"Ann Lee", u"Bob Ray"});
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"News", .To = u"Team", .Bcc = u"carl@x.org"});
  ASSERT_EQ(spMail->Send(), status::Ok);
  const auto arrDeliveries = m_outlook.Deliveries();
  // Team gives Ann and Bob in the order of the list, and the Bcc line adds Carl: 2 + 1 = 3
  // deliveries.
  ASSERT_EQ(arrDeliveries.size(), 3u);
  EXPECT_EQ(arrDeliveries[0].Address, u"ann@x.org");
  EXPECT_EQ(arrDeliveries[0].Name, u"Ann Lee");
  EXPECT_EQ(arrDeliveries[1].Address, u"bob@x.org");
  EXPECT_EQ(arrDeliveries[2].Address, u"carl@x.org");
  EXPECT_EQ(arrDeliveries[2].Mail.Subject, u"News");
  EXPECT_TRUE(arrDeliveries[2].Mail.Sent);
}

TEST_F(SendTest, AnItemWithoutRecipientsRaisesItemSendButIsNotSent) {
  auto spRecorder = Recorder("guard");
  host::Subscription subscription{host::IApplicationEvents::kIid};
  Subscribe(subscription, static_cast<host::IApplicationEvents*>(spRecorder.Get()));
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Nobody"});
  EXPECT_EQ(spMail->Send(), status::Exception);
  EXPECT_EQ(m_arrJournal, std::vector<std::string>{"guard ItemSend"});
  // The item was never saved, so a failed send leaves it in the place it started from, New, and
  // not in Drafts.
  EXPECT_EQ(m_outlook.InspectMail(spMail.Get())->Place, EPlace::New);
}

}  // namespace
}  // namespace solvane::sim::testing

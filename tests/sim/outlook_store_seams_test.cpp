/*
 * Exercises the points where a front end can plug its own store into the simulation. A transport
 * receives the sent message together with the people it reaches, and its status decides whether
 * Send succeeds. An observer is told each time an item changes its place or stored content, and
 * the fixture collects those notes in m_arrChanges. Items can also be created with nested
 * recipient entries or directly in a folder, and the tests check which of these steps are
 * reported.
 */
#include <gtest/gtest.h>

#include <utility>

#include "outlook_fixture.h"
#include "sim/outlook/object_base.h"

namespace solvane::sim::testing {
namespace {

// What a front end that keeps the store elsewhere needs: a transport for sent items, an observer of
// item changes, and items made with entries of their own or already filed.
class StoreSeamsTest : public OutlookTest {
 protected:
  // One note from the observer. The key serves only to tell items apart by comparison, and the
  // subject stays empty when the item has no stored content.
  struct SChange {
    const void* pKey;
    EPlace place;
    std::int32_t nFolder;
    std::u16string strStoredSubject;
  };

  void Observe() {
    // The lambda keeps a pointer to this fixture, so notes land in m_arrChanges of the running
    // test only.
    m_outlook.SetItemObserver([this](const void* pKey, const SMailState& state) {
      m_arrChanges.push_back({pKey, state.Place, state.Folder, state.Stored ? state.Stored->Subject : u""});
    });
  }

  std::vector<SChange> m_arrChanges;
};

TEST_F(StoreSeamsTest, TheTransportTakesTheSentMessageAndEveryPersonItReaches) {
  SMailInfo taken;
  std::vector<SRecipientInfo> arrPeople;
  // The lambda fills two locals by reference, so the send has to happen while they are in scope.
  m_outlook.SetTransport([&](const SMailInfo& mail, const std::vector<SRecipientInfo>& people) {
    taken = mail;
    arrPeople = people;
    return status::Ok;
  });
  Ref<host::IMailItem> spMail = m_outlook.NewMail(
      {.Subject = u"Hi",
       .Bcc = u"zed@x.org",
       .Recipients = {{u"Team", u"", olTo, std::vector<SNewRecipient>{{u"Ann", u"ann@x.org"}, {u"Bo", u"bo@y.org"}}}}});
  ASSERT_EQ(spMail->Send(), status::Ok);

  EXPECT_TRUE(taken.Sent);
  EXPECT_EQ(taken.Subject, u"Hi");
  const std::vector<SRecipientInfo> arrRecipients{{u"zed@x.org", u"zed@x.org", olBCC, false}, {u"Team", u"", olTo, true}};
  EXPECT_EQ(taken.Recipients, arrRecipients);  // the lines' recipients first, then those with entries
  // Team is replaced by its two members, who carry olTo as Team does, so two recipients become
  // three people. The message itself still names Team as one recipient.
  const std::vector<SRecipientInfo> arrExpected{
      {u"zed@x.org", u"zed@x.org", olBCC, false}, {u"Ann", u"ann@x.org", olTo, false}, {u"Bo", u"bo@y.org", olTo, false}};
  EXPECT_EQ(arrPeople, arrExpected);
  EXPECT_TRUE(m_outlook.Deliveries().empty());  // the transport has them instead
  EXPECT_EQ(m_outlook.InspectMail(spMail.Get())->Place, EPlace::Submitted);
}

TEST_F(StoreSeamsTest, ARefusingTransportFailsTheSendAndLeavesTheItemUnsent) {
  m_outlook.SetTransport([](const SMailInfo&, const std::vector<SRecipientInfo>&) { return status::Fail; });
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Hi", .To = u"ann@x.org"});
  ASSERT_EQ(spMail->Save(), status::Ok);
  // The transport's own status comes back from Send, and the item stays filed in Drafts as if Send
  // had not been called.
  EXPECT_EQ(spMail->Send(), status::Fail);
  const SMailState state = m_outlook.InspectMail(spMail.Get()).value();
  EXPECT_EQ(state.Place, EPlace::Filed);
  EXPECT_EQ(state.Folder, olFolderDrafts);
  EXPECT_FALSE(state.Current.Sent);
  EXPECT_EQ(CountIn(olFolderSentMail), 0u);
}

TEST_F(StoreSeamsTest, TheObserverHearsEveryChangeOfPlaceOrStoredContentInOrder) {
  Observe();
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"one", .To = u"ann@x.org"});
  // Keys are taken while the references are at hand; the notes are matched against them after the
  // item has been removed.
  const void* pKey = EntityKey(spMail.Get());
  ASSERT_EQ(spMail->put_Subject(u"two"), status::Ok);  // not stored yet: nothing to hear
  EXPECT_TRUE(m_arrChanges.empty());
  ASSERT_EQ(spMail->Save(), status::Ok);
  Ref<host::IObject> spCopyObject;
  ASSERT_EQ(spMail->Copy(spCopyObject), status::Ok);
  const void* pCopyKey = EntityKey(spCopyObject.Get());
  Ref<host::IObject> spMoved;
  ASSERT_EQ(spMail->Move(Folder(host::olFolderDeletedItems).Get(), spMoved), status::Ok);
  // The item already lies in Deleted Items, so this Delete removes it for good: place Removed,
  // folder -1.
  ASSERT_EQ(spMail->Delete(), status::Ok);
  Ref<host::IMailItem> spCopy = AsMail(spCopyObject);
  ASSERT_EQ(spCopy->Send(), status::Ok);  // DeleteAfterSubmit is off: a sent copy lands in Sent Items

  // Save, Copy, Move and Delete give one note each, and Send gives two: 4 + 2 = 6.
  ASSERT_EQ(m_arrChanges.size(), 6u);
  const auto expect = [&](std::size_t n, const void* pWho, EPlace place, std::int32_t nFolder) {
    EXPECT_EQ(m_arrChanges[n].pKey, pWho) << n;
    EXPECT_EQ(m_arrChanges[n].place, place) << n;
    EXPECT_EQ(m_arrChanges[n].nFolder, nFolder) << n;
  };
  expect(0, pKey, EPlace::Filed, olFolderDrafts);
  EXPECT_EQ(m_arrChanges[0].strStoredSubject, u"two");
  expect(1, pCopyKey, EPlace::Filed, olFolderDrafts);
  expect(2, pKey, EPlace::Filed, host::olFolderDeletedItems);
  expect(3, pKey, EPlace::Removed, -1);
  // The test holds no reference to the item filed in Sent Items, so it can only check that the key
  // is not that of the copy being sent. That note comes before the one that marks the copy as
  // Submitted.
  EXPECT_NE(m_arrChanges[4].pKey, pCopyKey);  // the new sent copy
  EXPECT_EQ(m_arrChanges[4].nFolder, olFolderSentMail);
  expect(5, pCopyKey, EPlace::Submitted, -1);
}

TEST_F(StoreSeamsTest, AStoredMessageIsFiledWithoutANoteAndIsSentInSentItems) {
  Observe();
  Ref<host::IMailItem> spDraft = m_outlook.NewMail({.Subject = u"d", .Folder = olFolderDrafts});
  Ref<host::IMailItem> spSent = m_outlook.NewMail({.Subject = u"s", .Folder = olFolderSentMail});
  // Creating an item straight in a folder stores it at once, yet the observer stays silent: it
  // reports later changes, not the starting contents.
  EXPECT_TRUE(m_arrChanges.empty());
  EXPECT_EQ(m_outlook.InspectMail(spDraft.Get())->Folder, olFolderDrafts);
  EXPECT_FALSE(Current(spDraft.Get()).Sent);
  EXPECT_TRUE(m_outlook.InspectMail(spDraft.Get())->Stored.has_value());
  EXPECT_TRUE(Current(spSent.Get()).Sent);
  EXPECT_EQ(spSent->put_Subject(u"x"), status::Exception);
}

}  // namespace
}  // namespace solvane::sim::testing

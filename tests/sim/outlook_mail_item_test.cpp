/*
 * Takes a mail item through its life: new, saved in Drafts, copied, moved, deleted and finally
 * removed, with its recipients edited along the way. Host calls make the change, and InspectMail
 * or CountIn then shows the result from the simulation's side. A mail's Place and Folder tell
 * where it stands, and its Stored and Current contents tell whether edits have been saved. Once an
 * item is sent or removed, calls that would change it fail with Exception.
 */
#include <gtest/gtest.h>

#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

class MailItemTest : public OutlookTest {
 protected:
  void SetUp() override {
    m_outlook.AddPerson(u"Ann Lee", u"ann@example.com");
    m_outlook.AddPerson(u"Bob Ray", u"bob@example.com");
    // Members may be given by name or by address, and both people have to be in the book before
    // this line.
    m_outlook.AddDistributionList(u"Team", {u"Ann Lee", u"bob@example.com"});
  }

  // A message saved in Drafts.
  Ref<host::IMailItem> SavedDraft(std::u16string to = u"ann@example.com") {
    Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Hello", .Body = u"Text", .To = std::move(to)});
    EXPECT_EQ(spMail->Save(), status::Ok);
    return spMail;
  }

  std::vector<std::u16string> Addresses(host::IMailItem* item) const {
    std::vector<std::u16string> arr;
    for (const auto& recipient : Current(item).Recipients) arr.push_back(recipient.Address);
    return arr;
  }
};

TEST_F(MailItemTest, SaveFilesANewItemInDraftsAndKeepsItsContentAsStored) {
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Hello"});
  EXPECT_EQ(m_outlook.InspectMail(spMail.Get())->Place, EPlace::New);
  ASSERT_EQ(spMail->Save(), status::Ok);
  // Copies the state, so the checks below all look at the same moment.
  const SMailState state = *m_outlook.InspectMail(spMail.Get());
  EXPECT_EQ(state.Place, EPlace::Filed);
  EXPECT_EQ(state.Folder, olFolderDrafts);
  // Saving makes the stored content equal to the current one; later edits would part them until
  // the next save.
  EXPECT_EQ(state.Stored, state.Current);
}

TEST_F(MailItemTest, CopyIsAnIndependentItemInTheSameFolder) {
  Ref<host::IMailItem> spSource = SavedDraft(u"Ann Lee; Bob Ray");
  Ref<host::IObject> spObject;
  ASSERT_EQ(spSource->Copy(spObject), status::Ok);
  Ref<host::IMailItem> spCopy = AsMail(spObject);
  EXPECT_EQ(CountIn(olFolderDrafts), 2u);
  EXPECT_EQ(m_outlook.InspectMail(spCopy.Get())->Folder, olFolderDrafts);
  // Compared before either item is edited, as the lines below change the copy on purpose.
  EXPECT_EQ(Current(spCopy.Get()), Current(spSource.Get()));

  EXPECT_EQ(spCopy->put_Subject(u"Changed"), status::Ok);
  // Takes Ann Lee off the copy. The source must keep both recipients, which proves that the lists
  // are not shared.
  EXPECT_EQ(RecipientsOf(spCopy.Get())->Remove(1), status::Ok);
  EXPECT_EQ(Current(spSource.Get()).Subject, u"Hello");
  EXPECT_EQ(Current(spSource.Get()).Recipients.size(), 2u);
  EXPECT_EQ(Current(spCopy.Get()).Recipients.size(), 1u);
}

TEST_F(MailItemTest, RemoveMovesTheLaterRecipientsUp) {
  Ref<host::IMailItem> spMail = SavedDraft(u"a@x.org; b@x.org; c@x.org");
  Ref<host::IRecipients> spRecipients = RecipientsOf(spMail.Get());
  // Removing b from a, b, c moves c from position 3 to 2. A loop that removes while counting up
  // would therefore skip recipients; counting down avoids it.
  ASSERT_EQ(spRecipients->Remove(2), status::Ok);
  std::int32_t nCount = 0;
  EXPECT_EQ(spRecipients->get_Count(nCount), status::Ok);
  EXPECT_EQ(nCount, 2);
  Ref<host::IRecipient> spSecond;
  ASSERT_EQ(spRecipients->Item(Variant::I4(2), spSecond), status::Ok);
  std::u16string strAddress;
  EXPECT_EQ(spSecond->get_Address(strAddress), status::Ok);
  EXPECT_EQ(strAddress, u"c@x.org");

  // Positions run from 1 to the count, which is now 2, so both 3 and 0 are out of range.
  EXPECT_EQ(spRecipients->Remove(3), status::BadIndex);
  EXPECT_EQ(spRecipients->Remove(0), status::BadIndex);
  // Recipients can be fetched by number only; an address, even one in the list, is the wrong type
  // of index.
  EXPECT_EQ(spRecipients->Item(Variant::String(u"a@x.org"), spSecond), status::TypeMismatch);
}

TEST_F(MailItemTest, PutToReplacesTheToRecipientsResolvedThroughTheAddressBook) {
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.To = u"old@x.org", .Cc = u"cc@x.org"});
  ASSERT_EQ(spMail->put_To(u" Team ;; BOB@example.com ; new@x.org "), status::Ok);
  // Team was added without an address, so its address is empty, and it is the one entry flagged
  // true as a list. The Cc recipient is untouched and comes after the new To recipients.
  const std::vector<SRecipientInfo> expected{{u"Team", u"", olTo, true},
                                             {u"Bob Ray", u"bob@example.com", olTo, false},
                                             {u"new@x.org", u"new@x.org", olTo, false},
                                             {u"cc@x.org", u"cc@x.org", olCC, false}};
  EXPECT_EQ(Current(spMail.Get()).Recipients, expected);
}

TEST_F(MailItemTest, DeleteMovesToDeletedItemsAndDeletingThereRemovesForGood) {
  Ref<host::IMailItem> spMail = SavedDraft();
  ASSERT_EQ(spMail->Delete(), status::Ok);
  EXPECT_EQ(CountIn(olFolderDrafts), 0u);
  EXPECT_EQ(m_outlook.InspectMail(spMail.Get())->Folder, host::olFolderDeletedItems);

  // The same call has a different effect here because the item already lies in Deleted Items.
  ASSERT_EQ(spMail->Delete(), status::Ok);
  EXPECT_EQ(CountIn(host::olFolderDeletedItems), 0u);
  EXPECT_EQ(m_outlook.InspectMail(spMail.Get())->Place, EPlace::Removed);
  std::u16string strSubject;
  // The reference outlives the item: calls on it are still possible, but they return Exception.
  EXPECT_EQ(spMail->get_Subject(strSubject), status::Exception);
  EXPECT_EQ(spMail->Delete(), status::Exception);
}

TEST_F(MailItemTest, MoveFilesTheItemInTheDestinationAndGivesItBack) {
  Ref<host::IMailItem> spMail = SavedDraft();
  Ref<host::IObject> spMoved;
  ASSERT_EQ(spMail->Move(Folder(host::olFolderDeletedItems).Get(), spMoved), status::Ok);
  EXPECT_EQ(m_outlook.InspectMail(spMoved.Get())->Folder, host::olFolderDeletedItems);
  // The item has left Drafts, so Move does not leave a copy behind.
  EXPECT_EQ(CountIn(olFolderDrafts), 0u);

  Ref<host::IItems> spItems;
  // Reads the folder through the host interfaces, so the move is also confirmed the way a program
  // would see it.
  ASSERT_EQ(Folder(host::olFolderDeletedItems)->get_Items(spItems), status::Ok);
  std::int32_t nCount = 0;
  EXPECT_EQ(spItems->get_Count(nCount), status::Ok);
  EXPECT_EQ(nCount, 1);
  Ref<host::IObject> spFirst;
  ASSERT_EQ(spItems->Item(Variant::I4(1), spFirst), status::Ok);
  std::u16string strSubject;
  EXPECT_EQ(AsMail(spFirst)->get_Subject(strSubject), status::Ok);
  EXPECT_EQ(strSubject, u"Hello");

  EXPECT_EQ(spMail->Move(nullptr, spMoved), status::Pointer);
  // The reference still held the item from the first Move; the failed call emptied it.
  EXPECT_FALSE(spMoved);
}

TEST_F(MailItemTest, ASentItemRefusesChangesButCanBeReadCopiedAndDeleted) {
  // A received message counts as sent, which is what makes it read-only in the calls below.
  Ref<host::IMailItem> spReceived = m_outlook.NewMail({.Subject = u"In", .To = u"me@x.org", .Received = true});
  bool bSent = false;
  EXPECT_EQ(spReceived->get_Sent(bSent), status::Ok);
  EXPECT_TRUE(bSent);
  EXPECT_EQ(spReceived->put_Subject(u"x"), status::Exception);
  EXPECT_EQ(spReceived->put_To(u"x@x.org"), status::Exception);
  EXPECT_EQ(spReceived->Save(), status::Exception);
  EXPECT_EQ(spReceived->Send(), status::Exception);
  // The recipients collection follows the state of its mail, so it refuses changes too.
  EXPECT_EQ(RecipientsOf(spReceived.Get())->Remove(1), status::Exception);
  Ref<host::IObject> spCopy;
  EXPECT_EQ(spReceived->Copy(spCopy), status::Ok);
  EXPECT_EQ(spReceived->Delete(), status::Ok);
  // The content can still be inspected after the delete, and "In" shows that the refused
  // put_Subject changed nothing.
  EXPECT_EQ(Current(spReceived.Get()).Subject, u"In");
}

}  // namespace
}  // namespace solvane::sim::testing

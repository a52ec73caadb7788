/*
 * Covers passing simulation objects between threads and using them from two threads at once. The
 * giving thread wraps an object in an IHandOver, and the receiving thread takes a Ref out of it,
 * which works once. In the second test a worker reads a distribution list and creates contacts
 * while the main thread creates and saves mail in the same simulation. The worker's results are
 * read only after join.
 */
#include <gtest/gtest.h>

#include <thread>

#include "host/contact_item.h"
#include "host/handover.h"
#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

TEST_F(OutlookTest, AHandOverGivesTheSameObjectOnceOnTheOtherThread) {
  Ref<host::IMailItem> spMail = m_outlook.NewMail({.Subject = u"Source"});
  std::unique_ptr<host::IHandOver> pHandOver;
  ASSERT_EQ(m_outlook.Threading().HandOver(spMail.Get(), host::IMailItem::kIid, pHandOver), status::Ok);
  Ref<host::IMailItem> spReceived;
  ASSERT_EQ(pHandOver->ReceiveTo(spReceived), status::Ok);
  EXPECT_EQ(spReceived, spMail);
  // The first ReceiveTo used the hand-over up, so a second one fails even on the same thread.
  EXPECT_EQ(pHandOver->ReceiveTo(spReceived), status::Unexpected);

  Ref<host::IMailItem> spContactAsMail;
  Ref<host::IObject> spContact;
  ASSERT_EQ(m_spApplication->CreateItem(host::olContactItem, spContact), status::Ok);
  // pHandOver still holds the spent hand-over here; a failed call must clear it, as the next check
  // shows.
  EXPECT_EQ(m_outlook.Threading().HandOver(spContact.Get(), host::IMailItem::kIid, pHandOver), status::NoInterface);
  EXPECT_FALSE(pHandOver);
}

// The gathering worker's pattern: another thread reads recipients and has contacts split names while
// this thread keeps using the same simulation. Run under ThreadSanitizer, it must stay quiet.
TEST_F(OutlookTest, AWorkerThreadCanReadRecipientsAndCreateContactsMeanwhile) {
  m_outlook.AddPerson(u"Ann Lee", u"ann@x.org");
  m_outlook.AddPerson(u"Bob Ray", u"bob@x.org");
  m_outlook.AddDistributionList(u"Team", {u"Ann Lee", u"Bob Ray"});
  // Team comes first on the line, so recipient 1 is the list, whose members the worker reads.
  Ref<host::IMailItem> spSource = m_outlook.NewMail({.Subject = u"Source", .To = u"Team; carl@x.org"});
  std::unique_ptr<host::IHandOver> pSource;
  std::unique_ptr<host::IHandOver> pApplication;
  // Both hand-overs are made before the worker starts, so it finds them ready and needs no raw
  // pointer from this thread.
  ASSERT_EQ(m_outlook.Threading().HandOver(spSource.Get(), host::IMailItem::kIid, pSource), status::Ok);
  ASSERT_EQ(m_outlook.Threading().HandOver(m_spApplication.Get(), host::IApplication::kIid, pApplication), status::Ok);

  std::vector<std::u16string> arrFirstNames;
  std::thread worker([&] {
    // Declared before the references, the scope is destroyed after them, so the worker releases
    // its objects while still entered.
    std::unique_ptr<host::IThreadScope> pScope;
    // A failed ASSERT inside the lambda ends the worker only; the count of 50 after join shows
    // that it ran to the end.
    ASSERT_EQ(m_outlook.Threading().EnterThread(pScope), status::Ok);
    Ref<host::IMailItem> spMail;
    Ref<host::IApplication> spApplication;
    ASSERT_EQ(pSource->ReceiveTo(spMail), status::Ok);
    ASSERT_EQ(pApplication->ReceiveTo(spApplication), status::Ok);
    for (int nRound = 0; nRound < 50; ++nRound) {
      Ref<host::IRecipient> spRecipient;
      ASSERT_EQ(RecipientsOf(spMail.Get())->Item(Variant::I4(1), spRecipient), status::Ok);
      Ref<host::IAddressEntry> spEntry;
      ASSERT_EQ(spRecipient->get_AddressEntry(spEntry), status::Ok);
      Ref<host::IAddressEntries> spMembers;
      ASSERT_EQ(spEntry->get_Members(spMembers), status::Ok);
      Ref<host::IAddressEntry> spMember;
      // Positions start at 1, so even rounds read member 1, Ann Lee, and odd rounds member 2, Bob
      // Ray.
      ASSERT_EQ(spMembers->Item(Variant::I4(1 + nRound % 2), spMember), status::Ok);
      std::u16string strName;
      ASSERT_EQ(spMember->get_Name(strName), status::Ok);

      Ref<host::IObject> spItem;
      ASSERT_EQ(spApplication->CreateItem(host::olContactItem, spItem), status::Ok);
      Ref<host::IContactItem> spContact;
      ASSERT_EQ(spItem.QueryTo(spContact), status::Ok);
      ASSERT_EQ(spContact->put_FullName(strName), status::Ok);
      std::u16string strFirst;
      // The contact derives the first name from the full name: "Ann Lee" gives "Ann".
      ASSERT_EQ(spContact->get_FirstName(strFirst), status::Ok);
      arrFirstNames.push_back(strFirst);
    }
  });
  for (int nRound = 0; nRound < 50; ++nRound) {
    std::u16string strSubject;
    EXPECT_EQ(spSource->get_Subject(strSubject), status::Ok);
    Ref<host::IMailItem> spOther = m_outlook.NewMail({.Subject = u"Other", .To = u"Ann Lee"});
    EXPECT_EQ(spOther->Save(), status::Ok);
  }
  // The worker appends to arrFirstNames without a lock, so the vector may be read only once join
  // has returned.
  worker.join();
  ASSERT_EQ(arrFirstNames.size(), 50u);
  EXPECT_EQ(arrFirstNames[0], u"Ann");
  EXPECT_EQ(arrFirstNames[1], u"Bob");
}

}  // namespace
}  // namespace solvane::sim::testing

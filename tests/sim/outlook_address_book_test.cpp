/*
 * Checks how names and addresses in a mail's To line turn into address book entries, and what
 * those entries say about list membership. SetUp fills the book with two people and three lists,
 * one of them nested and one empty. The tests then reach an entry the way a program would, from
 * mail to recipient to entry to members, and compare what each step returns.
 */
#include <gtest/gtest.h>

#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

class AddressBookTest : public OutlookTest {
 protected:
  void SetUp() override {
    m_outlook.AddPerson(u"Ann Lee", u"ann@x.org");
    m_outlook.AddPerson(u"Bob Ray", u"bob@x.org");
    m_outlook.AddDistributionList(u"Inner", {u"Ann Lee"}, u"/o=Org/cn=Inner");
    // Inner has to be added before this line, because a list's members are looked up in the book
    // when the list is added.
    m_outlook.AddDistributionList(u"Outer", {u"Bob Ray", u"Inner"});
    m_outlook.AddDistributionList(u"Empty", {});
  }

  // Puts the text in the To line of a new mail and returns the entry that its first recipient
  // resolved to. The mail is held in m_spMail so that it stays referenced while the test uses the
  // entry; a second call replaces it.
  Ref<host::IAddressEntry> EntryOfOnlyRecipient(std::u16string to) {
    m_spMail = m_outlook.NewMail({.To = std::move(to)});
    Ref<host::IRecipient> spRecipient;
    EXPECT_EQ(RecipientsOf(m_spMail.Get())->Item(Variant::I4(1), spRecipient), status::Ok);
    Ref<host::IAddressEntry> spEntry;
    EXPECT_EQ(spRecipient->get_AddressEntry(spEntry), status::Ok);
    return spEntry;
  }

  static std::u16string NameOf(host::IAddressEntry* entry) {
    std::u16string strName;
    EXPECT_EQ(entry->get_Name(strName), status::Ok);
    return strName;
  }

  Ref<host::IMailItem> m_spMail;
};

TEST_F(AddressBookTest, MembersOfAListAreItsEntriesInOrderAndAMemberListIsNotExpanded) {
  Ref<host::IAddressEntries> spMembers;
  ASSERT_EQ(EntryOfOnlyRecipient(u"Outer")->get_Members(spMembers), status::Ok);
  ASSERT_TRUE(spMembers);
  std::int32_t nCount = 0;
  EXPECT_EQ(spMembers->get_Count(nCount), status::Ok);
  // Expanding Inner would also give 2 (Bob Ray and Ann Lee), so it is the names checked below that
  // prove the list was left whole.
  EXPECT_EQ(nCount, 2);

  Ref<host::IAddressEntry> spFirst;
  Ref<host::IAddressEntry> spSecond;
  ASSERT_EQ(spMembers->Item(Variant::I4(1), spFirst), status::Ok);
  ASSERT_EQ(spMembers->Item(Variant::I4(2), spSecond), status::Ok);
  EXPECT_EQ(NameOf(spFirst.Get()), u"Bob Ray");
  EXPECT_EQ(NameOf(spSecond.Get()), u"Inner");
  std::u16string strAddress;
  EXPECT_EQ(spSecond->get_Address(strAddress), status::Ok);
  EXPECT_EQ(strAddress, u"/o=Org/cn=Inner");
  Ref<host::IAddressEntries> spInner;
  EXPECT_EQ(spSecond->get_Members(spInner), status::Ok);
  EXPECT_TRUE(spInner);  // a list in a list is still a list: the caller decides not to expand it

  EXPECT_EQ(spMembers->Item(Variant::I4(3), spFirst), status::BadIndex);
}

TEST_F(AddressBookTest, APersonHasNoMembersAndAnEmptyListHasAnEmptyCollection) {
  Ref<host::IAddressEntries> spMembers;
  EXPECT_EQ(EntryOfOnlyRecipient(u"ann@x.org")->get_Members(spMembers), status::Ok);
  // For a person the call succeeds but gives no collection, so callers must test the reference as
  // well as the status.
  EXPECT_FALSE(spMembers);

  ASSERT_EQ(EntryOfOnlyRecipient(u"Empty")->get_Members(spMembers), status::Ok);
  ASSERT_TRUE(spMembers);
  // Starts at -1 so that the 0 below can only have been written by the call.
  std::int32_t nCount = -1;
  EXPECT_EQ(spMembers->get_Count(nCount), status::Ok);
  EXPECT_EQ(nCount, 0);
}

TEST_F(AddressBookTest, ARecipientShowsItsEntrysNameAndAddress) {
  // The lower-case name still matches the book, and the recipient then reports the book's own
  // spelling.
  m_spMail = m_outlook.NewMail({.To = u"ann lee"});
  Ref<host::IRecipient> spRecipient;
  ASSERT_EQ(RecipientsOf(m_spMail.Get())->Item(Variant::I4(1), spRecipient), status::Ok);
  std::u16string strName;
  std::u16string strAddress;
  EXPECT_EQ(spRecipient->get_Name(strName), status::Ok);
  EXPECT_EQ(spRecipient->get_Address(strAddress), status::Ok);
  EXPECT_EQ(strName, u"Ann Lee");
  EXPECT_EQ(strAddress, u"ann@x.org");
}

TEST_F(AddressBookTest, AListMemberMustBeInTheBook) {
  // An unknown member is reported to the test as a C++ exception, not as a status.
  EXPECT_THROW(m_outlook.AddDistributionList(u"Bad", {u"nobody"}), std::invalid_argument);
}

}  // namespace
}  // namespace solvane::sim::testing

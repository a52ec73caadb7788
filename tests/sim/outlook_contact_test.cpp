/*
 * Checks what CreateItem makes and how a contact derives first and last name from its full name.
 * The split is table-driven: each SSplitCase is written through put_FullName and read back through
 * the two name getters.
 */
#include <gtest/gtest.h>

#include "host/contact_item.h"
#include "outlook_fixture.h"

namespace solvane::sim::testing {
namespace {

// Holds bare pointers, which is enough because the table passes string literals and those live as
// long as the program.
struct SSplitCase {
  const char16_t* pszFullName;
  const char16_t* pszFirst;
  const char16_t* pszLast;
};

// OutlookTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ContactNameSplit : public OutlookTest, public ::testing::WithParamInterface<SSplitCase> {};

TEST_P(ContactNameSplit, FullNameGivesFirstAndLastName) {
  Ref<host::IObject> spItem;
  ASSERT_EQ(m_spApplication->CreateItem(host::olContactItem, spItem), status::Ok);
  Ref<host::IContactItem> spContact;
  ASSERT_EQ(spItem.QueryTo(spContact), status::Ok);
  Ref<host::IMailItem> spNotMail;
  // A contact does not answer to the mail interface, so a caller can tell item kinds apart by
  // querying.
  EXPECT_EQ(spItem.QueryTo(spNotMail), status::NoInterface);

  ASSERT_EQ(spContact->put_FullName(GetParam().pszFullName), status::Ok);
  std::u16string strFirst;
  std::u16string strLast;
  EXPECT_EQ(spContact->get_FirstName(strFirst), status::Ok);
  EXPECT_EQ(spContact->get_LastName(strLast), status::Ok);
  EXPECT_EQ(strFirst, GetParam().pszFirst);
  EXPECT_EQ(strLast, GetParam().pszLast);
}

// Blanks of any length separate words, tabs and the non-breaking space included, and middle names
// are dropped. A comma puts the last name first. Titles and suffixes go regardless of case, so "mr
// Bob" gives "Bob", but a lone "Dr" is kept as the first name. A dot inside a word does not split
// it.
INSTANTIATE_TEST_SUITE_P(Names, ContactNameSplit,
                         ::testing::Values(SSplitCase{u"John Smith", u"John", u"Smith"},
                                           SSplitCase{u"  John   Paul\tSmith ", u"John", u"Smith"},
                                           SSplitCase{u"Smith, John Paul", u"John", u"Smith"},
                                           SSplitCase{u"Madonna", u"Madonna", u""},
                                           SSplitCase{u"Dr. Ann Lee Jr.", u"Ann", u"Lee"},
                                           SSplitCase{u"mr Bob", u"Bob", u""}, SSplitCase{u"Dr", u"Dr", u""},
                                           SSplitCase{u"mary.smith", u"mary.smith", u""}, SSplitCase{u"", u"", u""},
                                           SSplitCase{u" \u00A0 ", u"", u""}));

TEST_F(OutlookTest, CreateItemKnowsMailAndContactItemsOnly) {
  Ref<host::IObject> spItem;
  ASSERT_EQ(m_spApplication->CreateItem(olMailItem, spItem), status::Ok);
  EXPECT_EQ(m_outlook.InspectMail(spItem.Get())->Place, EPlace::New);
  EXPECT_EQ(m_spApplication->CreateItem(1, spItem), status::InvalidArg);
  // The reference held the mail item from the call before; the failed call emptied it.
  EXPECT_FALSE(spItem);
}

}  // namespace
}  // namespace solvane::sim::testing

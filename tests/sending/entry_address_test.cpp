#include "sending/entry_address.h"

#include <gtest/gtest.h>

#include <string>

namespace solvane {
namespace {

struct SEntryCase {
  std::u16string strAddressText;
  std::u16string strDisplayName;
  std::u16string strAddress;
};

class EntryAddressTable : public ::testing::TestWithParam<SEntryCase> {};

TEST_P(EntryAddressTable, TakesTheLastAddressOfTheAddressTextThenOfTheName) {
  EXPECT_EQ(ExtractEntryAddress(GetParam().strAddressText, GetParam().strDisplayName), GetParam().strAddress);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryAddressTable,
    ::testing::Values(
        SEntryCase{u"  John.Smith@Example.COM \t", u"John Smith", u"john.smith@example.com"},
        SEntryCase{u"a@x.org b@y.org", u"", u"b@y.org"},
        SEntryCase{u"a@x.org", u"other@name.org", u"a@x.org"},
        // An internal directory address holds no match: the display name is searched instead.
        SEntryCase{u"/o=Org/ou=Site/cn=Recipients/cn=jsmith", u"Smith (J.Smith@Corp.com)", u"j.smith@corp.com"},
        SEntryCase{u"/o=Org/cn=jsmith", u"John Smith", u""},
        SEntryCase{u"/o=Org/cn=jsmith", u"", u""},
        // An empty address text yields nothing, whatever the name holds.
        SEntryCase{u"", u"john@example.com", u""},
        SEntryCase{u" \u3000 ", u"john@example.com", u""},
        // The pattern knows only ASCII: a letter outside it ends the local part.
        SEntryCase{u"\u00C4B@X.org", u"", u"b@x.org"}));

}  // namespace
}  // namespace solvane

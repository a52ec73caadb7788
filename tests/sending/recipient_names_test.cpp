/*
 * Checks the text rules that turn addresses and raw display names into the values of a recipient
 * record. Tables of inputs and expected results drive three functions: one folds an address to
 * lower case, one cleans up a display name, and one derives names from an address alone. The
 * functions keep no state between calls as far as these cases go, so the order of the rows does
 * not matter. The rows lean towards edge cases such as unusual white space, repeated "@" signs and
 * unpaired surrogates, and a last test feeds in very long strings.
 */
#include "sending/recipient_names.h"

#include <gtest/gtest.h>

#include <string>

namespace solvane {
namespace {

// The record's own address in most display name cases; its part before "@" is the fallback
// "john.smith".
constexpr std::u16string_view kJohn = u"john.smith@example.com";

struct SNormaliseCase {
  std::u16string strAddress;
  std::u16string strNormalised;
};

class NormaliseAddressTest : public testing::TestWithParam<SNormaliseCase> {};

TEST_P(NormaliseAddressTest, FoldsOnlyAToZ) {
  EXPECT_EQ(NormaliseAddress(GetParam().strAddress), GetParam().strNormalised);
}

// Only the 26 ASCII capitals change. U+00C4 stays a capital while the B after it is folded, so two
// addresses that differ in the case of a non-ASCII letter remain different. Spaces are not
// trimmed, and surrogates, paired or not, pass through untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseAddressTest,
    testing::Values(SNormaliseCase{u"John.SMITH@Example.COM", u"john.smith@example.com"},
                    SNormaliseCase{u"\u00C4B@Example.com", u"\u00C4b@example.com"},
                    SNormaliseCase{u" A@B ", u" a@b "},
                    SNormaliseCase{u"", u""},
                    SNormaliseCase{u"\U0001D400X\xDBFF@Y", u"\U0001D400x\xDBFF@y"}));

// The address is a view, which is fine here because the rows give it string literals.
struct SDisplayNameCase {
  std::u16string strRaw;
  std::u16string_view address;
  std::u16string strFullName;
};

class DisplayFullNameTest : public testing::TestWithParam<SDisplayNameCase> {};

TEST_P(DisplayFullNameTest, AppliesTheDisplayNameRule) {
  EXPECT_EQ(DisplayFullName(GetParam().strRaw, GetParam().address), GetParam().strFullName);
}

// The last parenthesis is dropped when it closes the trimmed name and holds an "@"; a lone "@" is
// enough. White space left in front of it goes as well, so "John Smith", a tab and a no-break
// space before the parenthesis give "John Smith". No space is needed there, as the last row shows.
// If the result is empty, the part of the address before "@" is used.
INSTANTIATE_TEST_SUITE_P(
    AddressInParentheses, DisplayFullNameTest,
    testing::Values(SDisplayNameCase{u"John Smith (john.smith@example.com)", kJohn, u"John Smith"},
                    SDisplayNameCase{u"John Smith\t\u00A0(john.smith@example.com)", kJohn, u"John Smith"},
                    // any address counts, not only the record's own
                    SDisplayNameCase{u"Sales Team (sales@example.com)", kJohn, u"Sales Team"},
                    // only the last parenthesis is examined
                    SDisplayNameCase{u"John (Sales) (john.smith@example.com)", kJohn, u"John (Sales)"},
                    SDisplayNameCase{u"John (john.smith@example.com) (Sales)", kJohn,
                                     u"John (john.smith@example.com) (Sales)"},
                    // the closing parenthesis must end the trimmed name
                    SDisplayNameCase{u"  John (j@example.com)\u3000 ", kJohn, u"John"},
                    SDisplayNameCase{u"John (j@example.com) x", kJohn, u"John (j@example.com) x"},
                    // nothing left in front of the parenthesis: the address-prefix rule takes over
                    SDisplayNameCase{u"(john.smith@example.com)", kJohn, u"john.smith"},
                    SDisplayNameCase{u"(@)", kJohn, u"john.smith"},
                    // units outside the basic plane, and unpaired surrogates, are kept as they are
                    SDisplayNameCase{u"\U0001F600 Smile (smile@example.com)", kJohn, u"\U0001F600 Smile"},
                    SDisplayNameCase{u"\xDC00(x@y)", kJohn, u"\xDC00"}));

// Each name here misses one condition of the rules: no "@" inside the parenthesis, no opening
// parenthesis, no parenthesis at all, or an address whose case differs. U+200B and U+FEFF at the
// ends are not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Unchanged, DisplayFullNameTest,
    testing::Values(SDisplayNameCase{u"Smith, John (Sales)", kJohn, u"Smith, John (Sales)"},
                    SDisplayNameCase{u"John)", kJohn, u"John)"},
                    SDisplayNameCase{u"John @ Home", kJohn, u"John @ Home"},
                    // differs from the address only in case, so it is not the address
                    SDisplayNameCase{u"John.Smith@example.com", kJohn, u"John.Smith@example.com"},
                    // format characters are not white space
                    SDisplayNameCase{u"\u200BJohn\uFEFF", kJohn, u"\u200BJohn\uFEFF"},
                    SDisplayNameCase{u"Name\xD800", kJohn, u"Name\xD800"}));

// The fallback applies when the trimmed name is empty or equals the address exactly. With the
// address "@example.com" the prefix is empty: an empty name then stays empty, while a name equal
// to that address is kept whole.
INSTANTIATE_TEST_SUITE_P(
    AddressPrefix, DisplayFullNameTest,
    testing::Values(SDisplayNameCase{u"", kJohn, u"john.smith"},
                    SDisplayNameCase{u" \t\u2028 ", kJohn, u"john.smith"},
                    SDisplayNameCase{u"john.smith@example.com", kJohn, u"john.smith"},
                    SDisplayNameCase{u" john.smith@example.com ", kJohn, u"john.smith"},
                    // the first "@" of the address ends the prefix
                    SDisplayNameCase{u"", u"a@b@example.com", u"a"},
                    // an address that starts with "@" has no prefix to give
                    SDisplayNameCase{u"", u"@example.com", u""},
                    SDisplayNameCase{u"@example.com", u"@example.com", u"@example.com"}));

// The expected full, first and last name for one address that came without a display name.
struct STextEntryCase {
  std::u16string strAddress;
  std::u16string strFullName;
  std::u16string strFirstName;
  std::u16string strLastName;
};

class TextEntryNamesTest : public testing::TestWithParam<STextEntryCase> {};

TEST_P(TextEntryNamesTest, AppliesTheTextEntryRule) {
  const STextEntryNames names = TextEntryNames(GetParam().strAddress);
  EXPECT_EQ(names.FullName, GetParam().strFullName);
  EXPECT_EQ(names.FirstName, GetParam().strFirstName);
  EXPECT_EQ(names.LastName, GetParam().strLastName);
}

// The full name is the part before the first "@", and an input without "@" gives three empty
// names. The first name ends at the first space and the last name starts after the last one, so
// "mary ann lee" gives "mary" and "lee", with "ann" only in the full name. Without a space that
// counts, all three are the same. In "mary @x" the only space is the final unit, so the last name
// is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEntryNamesTest,
    testing::Values(STextEntryCase{u"mary ann lee@example.com", u"mary ann lee", u"mary", u"lee"},
                    STextEntryCase{u"john.smith@example.com", u"john.smith", u"john.smith", u"john.smith"},
                    STextEntryCase{u"@example.com", u"", u"", u""},
                    STextEntryCase{u"no address", u"", u"", u""},
                    STextEntryCase{u"a@b@example.com", u"a", u"a", u"a"},
                    STextEntryCase{u"mary  lee@x", u"mary  lee", u"mary", u"lee"},
                    // a space that is the first unit does not count; one at the end leaves nothing after it
                    STextEntryCase{u" mary@x", u" mary", u" mary", u" mary"},
                    STextEntryCase{u"mary @x", u"mary ", u"mary", u""},
                    // only U+0020 separates names
                    STextEntryCase{u"mary\u00A0lee\tx@y", u"mary\u00A0lee\tx", u"mary\u00A0lee\tx", u"mary\u00A0lee\tx"},
                    STextEntryCase{u"\U0001F600 \xD800@x", u"\U0001F600 \xD800", u"\U0001F600", u"\xD800"}));

// Guards against work or stack use that grows badly with length. The inputs have 1 << 20, that is
// 1,048,576, UTF-16 units, and the results must still be exact.
TEST(RecipientNames, MegabyteInputsAreHandledUnitByUnit) {
  const std::u16string strSpaces(1 << 20, u' ');
  const std::u16string strOpens(1 << 20, u'(');
  EXPECT_EQ(DisplayFullName(strSpaces, kJohn), u"john.smith");
  // Removing the parenthesis exposes a million spaces that then have to be trimmed.
  EXPECT_EQ(DisplayFullName(u"x" + strSpaces + u"(a@b)", kJohn), u"x");
  // The last "(" is followed directly by ")", with no "@" between them, so the name is returned as
  // it is.
  EXPECT_EQ(DisplayFullName(strOpens + u")", kJohn), strOpens + u")");

  const std::u16string strLocal = u"first" + strSpaces + u"last";
  const STextEntryNames names = TextEntryNames(strLocal + u"@example.com");
  // The full name keeps the whole run of spaces; only the search for the first and last name skips
  // over it.
  EXPECT_EQ(names.FullName, strLocal);
  EXPECT_EQ(names.FirstName, u"first");
  EXPECT_EQ(names.LastName, u"last");

  // Unpaired high surrogates would be changed by a detour through a decoder that replaces invalid
  // text.
  const std::u16string strSurrogates(1 << 20, u'\xD800');
  EXPECT_EQ(NormaliseAddress(strSurrogates), strSurrogates);
  EXPECT_EQ(DisplayFullName(strSurrogates, kJohn), strSurrogates);
}

}  // namespace
}  // namespace solvane

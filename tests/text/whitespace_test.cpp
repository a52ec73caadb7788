/*
 * Samples the set of UTF-16 units that IsWhiteSpace accepts and checks what the two trimming
 * functions do with them. One suite runs over units in the set, the other over units outside it
 * that must survive at the ends of a text.
 */
#include "text/whitespace.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace solvane::text {
namespace {

class WhiteSpaceUnitTest : public testing::TestWithParam<char16_t> {};

TEST_P(WhiteSpaceUnitTest, IsTrimmedFromBothEndsButKeptInside) {
  const std::u16string strSpace(1, GetParam());
  const std::u16string strText = strSpace + u"a" + strSpace + u"b" + strSpace;
  EXPECT_TRUE(IsWhiteSpace(GetParam()));
  // Only the outer units go; the one between the letters stays, so trimming must stop at the first
  // other character from each side.
  EXPECT_EQ(TrimWhiteSpace(strText), u"a" + strSpace + u"b");
  EXPECT_EQ(TrimWhiteSpaceEnd(strText), strSpace + u"a" + strSpace + u"b");
}

// U+2000, U+2005 and U+200A are the first, a middle and the last unit of one run; its outer
// neighbours are in the other suite.
INSTANTIATE_TEST_SUITE_P(TheWhiteSpaceSet, WhiteSpaceUnitTest,
                         testing::Values(u'\u0009', u'\u000A', u'\u000B', u'\u000C', u'\u000D', u'\u0020',
                                         u'\u0085', u'\u00A0', u'\u1680', u'\u2000', u'\u2005', u'\u200A',
                                         u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000'));

class NotWhiteSpaceUnitTest : public testing::TestWithParam<char16_t> {};

TEST_P(NotWhiteSpaceUnitTest, IsKeptAtTheEnds) {
  // Building by count keeps U+0000 in the text.
  const std::u16string strText(3, GetParam());
  EXPECT_FALSE(IsWhiteSpace(GetParam()));
  EXPECT_EQ(TrimWhiteSpace(strText), strText);
}

// Neighbours of the set's ranges, format characters that some classifications count as space, and the
// halves of a surrogate pair.
INSTANTIATE_TEST_SUITE_P(OutsideTheSet, NotWhiteSpaceUnitTest,
                         testing::Values(u'\u0008', u'\u000E', u'\u001F', u'\u0021', u'\u0084', u'\u0086',
                                         u'\u180E', u'\u1FFF', u'\u200B', u'\u2027', u'\u202A', u'\u2060',
                                         u'\uFEFF', u'\xD800', u'\xDC00', u'\u0000'));

TEST(TrimWhiteSpace, EmptyAndAllWhiteGiveEmpty) {
  EXPECT_EQ(TrimWhiteSpace(u""), u"");
  EXPECT_EQ(TrimWhiteSpaceEnd(u""), u"");
  // Nothing stops the scan here, so it must end at the text's limits.
  EXPECT_EQ(TrimWhiteSpace(u" \t\u3000\r\n"), u"");
  EXPECT_EQ(TrimWhiteSpaceEnd(u" \t\u3000\r\n"), u"");
}

TEST(TrimWhiteSpace, EndOnlyKeepsTheStart) {
  EXPECT_EQ(TrimWhiteSpaceEnd(u"  John Smith  "), u"  John Smith");
}

}  // namespace
}  // namespace solvane::text

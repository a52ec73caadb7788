/*
 * Checks which UTF-16 units count as white space and what the trims do with them at either end.
 * One parameterised suite puts each space unit around and between letters, the other takes units
 * that must survive. Their expected UTF-8 results come from ToUtf8, so those checks rest on that
 * conversion too.
 */
#include "text/whitespace.h"

#include "text/utf8.h"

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
  EXPECT_EQ(TrimWhiteSpace(strText), u"a" + strSpace + u"b");
  EXPECT_EQ(TrimWhiteSpaceEnd(strText), strSpace + u"a" + strSpace + u"b");
  // The unit takes one byte for U+0020, two for U+0085 (C2 85) and three for U+3000 (E3 80 80), so
  // this trim has to drop whole sequences.
  EXPECT_EQ(TrimWhiteSpaceUtf8(ToUtf8(strText)), ToUtf8(u"a" + strSpace + u"b"));
}

INSTANTIATE_TEST_SUITE_P(TheWhiteSpaceSet, WhiteSpaceUnitTest,
                         testing::Values(u'\u0009', u'\u000A', u'\u000B', u'\u000C', u'\u000D', u'\u0020',
                                         u'\u0085', u'\u00A0', u'\u1680', u'\u2000', u'\u2005', u'\u200A',
                                         u'\u2028', u'\u2029', u'\u202F', u'\u205F', u'\u3000'));

class NotWhiteSpaceUnitTest : public testing::TestWithParam<char16_t> {};

TEST_P(NotWhiteSpaceUnitTest, IsKeptAtTheEnds) {
  // The count form in parentheses keeps U+0000 as three real units; braces would make a two-unit
  // string.
  const std::u16string strText(3, GetParam());
  EXPECT_FALSE(IsWhiteSpace(GetParam()));
  EXPECT_EQ(TrimWhiteSpace(strText), strText);
  // Both sides use ToUtf8, so a lone surrogate's encoding is not pinned here, only that trimming
  // leaves it alone.
  EXPECT_EQ(TrimWhiteSpaceUtf8(ToUtf8(strText)), ToUtf8(strText));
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
  EXPECT_EQ(TrimWhiteSpace(u" \t\u3000\r\n"), u"");
  EXPECT_EQ(TrimWhiteSpaceEnd(u" \t\u3000\r\n"), u"");
  EXPECT_EQ(TrimWhiteSpaceUtf8(""), "");
  EXPECT_EQ(TrimWhiteSpaceUtf8(" \t\u3000\r\n"), "");
}

// A character of four bytes, whose last byte alone would read as a space-like unit, stays.
TEST(TrimWhiteSpace, Utf8KeepsCharactersAboveTheBasicPlane) {
  EXPECT_EQ(TrimWhiteSpaceUtf8(" \U0001F600 \u00A0"), "\U0001F600");
  // U+10085 is F0 90 82 85 in UTF-8; cut to 16 bits it would become U+0085, which is in the set.
  EXPECT_EQ(TrimWhiteSpaceUtf8("\u2028x\U00010085"), "x\U00010085");
}

TEST(TrimWhiteSpace, EndOnlyKeepsTheStart) {
  EXPECT_EQ(TrimWhiteSpaceEnd(u"  John Smith  "), u"  John Smith");
}

}  // namespace
}  // namespace solvane::text

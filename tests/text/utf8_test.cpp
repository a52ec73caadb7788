/*
 * Checks ToUtf8 and FromUtf8 against fixed byte strings and against each other. Well-formed text
 * has its standard encoding, while an unpaired surrogate becomes a three-byte sequence of its own,
 * so that every sequence of 16-bit units survives the trip there and back. One table pins exact
 * bytes, two loops try every single unit and many surrogate-heavy sequences, and a second table
 * gives FromUtf8 bytes that ToUtf8 does not produce.
 */
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace solvane::text {
namespace {

struct SEncodingCase {
  const char* szName;
  std::u16string strUnits;
  std::string strBytes;
};

class Utf8RoundTripTest : public testing::TestWithParam<SEncodingCase> {};

TEST_P(Utf8RoundTripTest, EncodesAndDecodesBack) {
  EXPECT_EQ(ToUtf8(GetParam().strUnits), GetParam().strBytes);
  EXPECT_EQ(FromUtf8(GetParam().strBytes), GetParam().strUnits);
}

// The Nul row uses the counting constructors because a literal passed as a pointer would end at
// its zero. U+07FF is the last code point in two bytes (DF BF), U+0800 the first in three (E0 A0
// 80). A lead before a whole pair stays alone: D800 D83D DE00 gives ED A0 80, then F0 9F 98 80.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8RoundTripTest,
    testing::Values(SEncodingCase{"Empty", u"", ""},
                    SEncodingCase{"Nul", std::u16string(1, u'\0'), std::string(1, '\0')},
                    SEncodingCase{"Ascii", u"a@b.com", "a@b.com"},
                    SEncodingCase{"TwoBytes", u"\u00E4\u07FF", "\xC3\xA4\xDF\xBF"},
                    SEncodingCase{"ThreeBytes", u"\u0800\u20AC\uFFFF", "\xE0\xA0\x80\xE2\x82\xAC\xEF\xBF\xBF"},
                    SEncodingCase{"Pair", u"\U0001F600\U0010FFFF", "\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF"},
                    SEncodingCase{"LoneLead", u"a\xD800", "a\xED\xA0\x80"},
                    SEncodingCase{"LoneTrail", u"\xDFFF" u"b", "\xED\xBF\xBF" "b"},
                    SEncodingCase{"TrailBeforeLead", u"\xDC00\xD800", "\xED\xB0\x80\xED\xA0\x80"},
                    SEncodingCase{"LeadThenPair", u"\xD800\U0001F600", "\xED\xA0\x80\xF0\x9F\x98\x80"}),
    [](const testing::TestParamInfo<SEncodingCase>& info) { return std::string(info.param.szName); });

TEST(Utf8RoundTrip, EverySingleUnit) {
  // The counter is wider than a unit; a 16-bit one would wrap after 0xFFFF and never end the loop.
  for (std::uint32_t nUnit = 0; nUnit <= 0xFFFF; ++nUnit) {
    const std::u16string strUnit(1, static_cast<char16_t>(nUnit));
    ASSERT_EQ(FromUtf8(ToUtf8(strUnit)), strUnit) << nUnit;
  }
}

TEST(Utf8RoundTrip, RandomUnitSequences) {
  std::mt19937 random(20240611);
  // Mostly surrogates, so that pairs, lone halves and reversed halves all occur often.
  std::uniform_int_distribution<int> pick(0xD700, 0xE0FF);
  for (int nText = 0; nText < 2000; ++nText) {
    // Lengths run from 0 to 16, so the empty text is tried too.
    std::u16string strText(static_cast<std::size_t>(nText % 17), u'\0');
    for (char16_t& unit : strText) {
      unit = static_cast<char16_t>(pick(random));
    }
    ASSERT_EQ(FromUtf8(ToUtf8(strText)), strText);
  }
}

struct SInvalidCase {
  const char* szName;
  std::string strBytes;
  std::u16string strUnits;
};

class Utf8InvalidTest : public testing::TestWithParam<SInvalidCase> {};

TEST_P(Utf8InvalidTest, ReplacesEachMaximalBadSubsequence) {
  EXPECT_EQ(FromUtf8(GetParam().strBytes), GetParam().strUnits);
}

// A cut-short but possible prefix counts once: E2 82 gives one U+FFFD. In E0 80 80 the first 80
// cannot follow E0, so each byte is replaced alone, three in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8InvalidTest,
    testing::Values(SInvalidCase{"StrayContinuation", "a\x80" "b", u"a\uFFFD" u"b"},
                    SInvalidCase{"NeverLeadBytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    SInvalidCase{"OverlongTwo", "\xC0\x80", u"\uFFFD\uFFFD"},
                    SInvalidCase{"OverlongThree", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
                    SInvalidCase{"OverlongFour", "\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    SInvalidCase{"AboveTheLastCodePoint", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    SInvalidCase{"CutShortAtTheEnd", "x\xE2\x82", u"x\uFFFD"},
                    SInvalidCase{"CutShortByAnAsciiByte", "\xF0\x9F\x98" "A", u"\uFFFD" u"A"},
                    SInvalidCase{"CutShortByALeadByte", "\xE2\xC3\xA4", u"\uFFFD\u00E4"},
                    SInvalidCase{"GeneralizedSurrogatesDecode", "\xED\xA0\x80\xED\xB0\x80", u"\xD800\xDC00"}),
    [](const testing::TestParamInfo<SInvalidCase>& info) { return std::string(info.param.szName); });

}  // namespace
}  // namespace solvane::text

/*
 * Checks that WidenUnits and NarrowUnits convert between UTF-16 text and std::wstring unit by
 * unit, lone surrogates included, so that positions found by a wide regex also hold in the
 * original text.
 */
#include "text/wide.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace solvane::text {
namespace {

TEST(WidenUnits, KeepsEveryUnitAndItsPosition) {
  const std::u16string strText = u"a\xD800" u"b\U0001F600\xDC00";
  const std::wstring strWide = WidenUnits(strText);
  ASSERT_EQ(strWide.size(), strText.size());
  for (std::size_t i = 0; i < strText.size(); ++i) {
    EXPECT_EQ(static_cast<unsigned long>(strWide[i]), static_cast<unsigned long>(strText[i])) << i;
  }
  EXPECT_EQ(NarrowUnits(strWide), strText);
}

TEST(WidenUnits, WideRegexPositionsAreUnitPositions) {
  const std::u16string strText = u"\U0001F600 Mary <mary@example.com>";
  const std::wstring strWide = WidenUnits(strText);
  std::wsmatch match;
  ASSERT_TRUE(std::regex_search(strWide, match, std::wregex(L"[a-z]+@[a-z]+\\.[a-z]+")));
  // The emoji fills units 0 and 1, the name with its spaces 2 to 7, and the bracket 8.
  EXPECT_EQ(match.position(0), 9);
  EXPECT_EQ(NarrowUnits(match.str(0)), u"mary@example.com");
}

TEST(NarrowUnits, SplitsWideValuesBeyondTheBasicPlane) {
  // With a four-byte wchar_t one element can hold a whole code point, which becomes a pair;
  // 0x110000 is past the last one and becomes U+FFFD.
  if constexpr (sizeof(wchar_t) == 4) {
    EXPECT_EQ(NarrowUnits(std::wstring(1, static_cast<wchar_t>(0x1F600))), u"\U0001F600");
    EXPECT_EQ(NarrowUnits(std::wstring(1, static_cast<wchar_t>(0x110000))), u"\uFFFD");
  } else {
    GTEST_SKIP() << "wchar_t holds UTF-16 units here";
  }
}

}  // namespace
}  // namespace solvane::text

#include "sending/address_pattern.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "text/utf8.h"
#include "text/wide.h"

namespace solvane {
namespace {

// The pattern as first written, and the same with the local part widened; the scanner must agree with
// a standard backtracking search for the widened one. Both run only here, on short texts: the standard
// matcher recurses per character.
const wchar_t* const kOriginalPattern = LR"([a-zA-Z0-9._%\-]+@[a-zA-Z0-9._%\-]+\.[a-zA-Z]+)";
const wchar_t* const kWidenedPattern =
    LR"([a-zA-Z0-9._%\-+&=!#$*/?^`{|}~]+(?:'[a-zA-Z0-9._%\-+&=!#$*/?^`{|}~]+)*@[a-zA-Z0-9._%\-]+\.[a-zA-Z]+)";

std::u16string LastMatchByRegex(const std::u16string& text, const wchar_t* pattern) {
  const std::wregex re(pattern, std::regex::ECMAScript);
  const std::wstring wide = text::WidenUnits(text);
  std::wstring last;
  auto from = wide.cbegin();
  std::wsmatch match;
  while (std::regex_search(from, wide.cend(), match, re)) {
    last = match.str();
    from = match[0].second;
  }
  return text::NarrowUnits(last);
}

struct SPatternCase {
  std::u16string strText;
  std::u16string strOriginal;  // what the first pattern gave
  std::u16string strWidened;   // what the product gives now
};

class AddressPatternTable : public ::testing::TestWithParam<SPatternCase> {};

TEST_P(AddressPatternTable, OriginalAndWidenedResults) {
  const SPatternCase& c = GetParam();
  EXPECT_EQ(LastMatchByRegex(c.strText, kOriginalPattern), c.strOriginal);
  EXPECT_EQ(LastMatchByRegex(c.strText, kWidenedPattern), c.strWidened);
  EXPECT_EQ(ExtractLastAddress(c.strText), c.strWidened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddressPatternTable,
    ::testing::Values(
        // Addresses the first pattern matched whole keep their result.
        SPatternCase{u"john.smith@example.com", u"john.smith@example.com", u"john.smith@example.com"},
        SPatternCase{u"A_B%c-d@sub-1.Example.ORG", u"A_B%c-d@sub-1.Example.ORG", u"A_B%c-d@sub-1.Example.ORG"},
        SPatternCase{u"x@y.z", u"x@y.z", u"x@y.z"},
        // The domain gives back characters until "." and letters can follow.
        SPatternCase{u"a@b.c.d1", u"a@b.c.d", u"a@b.c.d"},
        SPatternCase{u"a@b.com.", u"a@b.com", u"a@b.com"},
        SPatternCase{u"a@b..com", u"a@b..com", u"a@b..com"},
        SPatternCase{u"a@b.c1d", u"a@b.c", u"a@b.c"},
        SPatternCase{u"a@.com", u"", u""},
        SPatternCase{u"a@b.", u"", u""},
        SPatternCase{u"a@b", u"", u""},
        SPatternCase{u"@b.com", u"", u""},
        // Characters before "@" that real addresses carry.
        SPatternCase{u"o'brien@example.com", u"brien@example.com", u"o'brien@example.com"},
        SPatternCase{u"john+news@example.com", u"news@example.com", u"john+news@example.com"},
        SPatternCase{u"a&b=c!d#e$f*g/h?i^j`k{l|m}n~o@x.io", u"o@x.io", u"a&b=c!d#e$f*g/h?i^j`k{l|m}n~o@x.io"},
        SPatternCase{u"o'b'c@x.io", u"c@x.io", u"o'b'c@x.io"},
        // An apostrophe only between two local characters: quoted display text still gives the address.
        SPatternCase{u"'a@b.com'", u"a@b.com", u"a@b.com"},
        SPatternCase{u"Smith 'smith@x.org'", u"smith@x.org", u"smith@x.org"},
        SPatternCase{u"a''b@x.io", u"b@x.io", u"b@x.io"},
        SPatternCase{u"a'@x.io", u"", u""},
        SPatternCase{u"+@x.io", u"", u"+@x.io"},
        // Successive matches: the last one is taken.
        SPatternCase{u"a@x.org b@y.org", u"b@y.org", u"b@y.org"},
        SPatternCase{u"a@x.orgb@y.org", u"a@x.orgb", u"a@x.orgb"},
        SPatternCase{u"John <j@x.org>; Mary <m@y.net>", u"m@y.net", u"m@y.net"},
        SPatternCase{u"a@b@c.de", u"b@c.de", u"b@c.de"},
        SPatternCase{u"/o=Org/ou=Site/cn=Recipients/cn=jsmith", u"", u""},
        SPatternCase{u"", u"", u""}));

TEST(AddressPattern, AgreesWithStandardSearchOnRandomShortTexts) {
  const std::u16string alphabet = u"ab1.@'+- Z";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> length(0, 16);
  std::uniform_int_distribution<std::size_t> unit(0, alphabet.size() - 1);
  for (int i = 0; i < 4000; ++i) {
    std::u16string text(length(random), u' ');
    for (char16_t& c : text) c = alphabet[unit(random)];
    ASSERT_EQ(ExtractLastAddress(text), LastMatchByRegex(text, kWidenedPattern))
        << text::ToUtf8(text);
  }
}

TEST(AddressPattern, FindReportsLeftmostMatchFromStart) {
  const std::u16string text = u"to: a@x.org, b@y.org";
  auto first = FindAddress(text);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->nStart, 4u);
  EXPECT_EQ(first->nLength, 7u);
  auto second = FindAddress(text, first->nStart + first->nLength);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->nStart, 13u);
  EXPECT_FALSE(FindAddress(text, second->nStart + second->nLength));
}

// A host may hand over an address of any length; a recursive matcher would overflow its stack here.
TEST(AddressPattern, MegabyteTextsGiveTheRightResult) {
  const std::size_t size = 1 << 20;
  const std::u16string local(size, u'a');
  EXPECT_EQ(ExtractLastAddress(local + u"@example.com"), local + u"@example.com");

  std::u16string domain = u"x@" + std::u16string(size, u'b') + u".com";
  EXPECT_EQ(ExtractLastAddress(domain), domain);

  std::u16string noMatch(size, u'a');
  for (std::size_t i = 1; i < size; i += 2) noMatch[i] = u'@';
  EXPECT_EQ(ExtractLastAddress(noMatch), u"");

  std::u16string many;
  for (int i = 0; i < 50000; ++i) many += u"a@b.cd ";
  many += u"last@end.org";
  EXPECT_EQ(ExtractLastAddress(many), u"last@end.org");
}

}  // namespace
}  // namespace solvane

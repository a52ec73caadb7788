#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/macros/macro_scan.h"

namespace solvane::cli {
namespace {

// A token the scan should find: its plain form, the text it takes, and how it stands.
struct SScanned {
  std::u16string_view token;
  std::u16string_view source;
  MacroTokenKind kind;
};

struct SScanCase {
  const char* name;
  std::u16string_view text;
  bool bHtml;
  std::vector<SScanned> arrTokens;
};

class MacroScanTest : public ::testing::TestWithParam<SScanCase> {};

TEST_P(MacroScanTest, FindsEachTokenWhereItStands) {
  const SScanCase& test = GetParam();
  std::vector<SMacroToken> arrExpected;
  std::size_t nFrom = 0;
  for (const SScanned& scanned : test.arrTokens) {
    const std::size_t nBegin = test.text.find(scanned.source, nFrom);
    ASSERT_NE(nBegin, std::u16string_view::npos);
    nFrom = nBegin + scanned.source.size();
    arrExpected.push_back({std::u16string(scanned.token), nBegin, nFrom, scanned.kind});
  }
  EXPECT_EQ(ScanMacroTokens(test.text, test.bHtml), arrExpected);
}

constexpr auto kWhole = MacroTokenKind::Whole;
constexpr auto kJoined = MacroTokenKind::Joined;
constexpr auto kBroken = MacroTokenKind::Broken;

INSTANTIATE_TEST_SUITE_P(
    Table, MacroScanTest,
    ::testing::Values(
        SScanCase{"PlainTextTokens", u"Hi <%FIRST_NAME%>, <% not one %> <%PR\u00C9NOM%><%%>", false,
                  {{u"<%FIRST_NAME%>", u"<%FIRST_NAME%>", kWhole}, {u"<%PR\u00C9NOM%>", u"<%PR\u00C9NOM%>", kWhole}}},
        SScanCase{"PlainTextReadsNoEscapesOrTags", u"&lt;%A%&gt; <%B<b>C%>", false, {}},
        SScanCase{"EscapedInHtml", u"<p>Dear &lt;%COMPANY%&gt;,</p>", true,
                  {{u"<%COMPANY%>", u"&lt;%COMPANY%&gt;", kWhole}}},
        SScanCase{"RawInHtml", u"<p><%COMPANY%> in &lt;%CITY%&gt;</p>", true,
                  {{u"<%COMPANY%>", u"<%COMPANY%>", kWhole}, {u"<%CITY%>", u"&lt;%CITY%&gt;", kWhole}}},
        SScanCase{"SpellESplit", u"<p>Dear &lt;%RECIPIENT_<span class=SpellE>FIRST_NAME</span>%&gt;,</p>", true,
                  {{u"<%RECIPIENT_FIRST_NAME%>", u"&lt;%RECIPIENT_<span class=SpellE>FIRST_NAME</span>%&gt;", kJoined}}},
        SScanCase{"GramESplitOfTheLastWordWithItsPercent", u"&lt;%RECIPIENT_FULL_<span class=GramE>NAME%</span>&gt;", true,
                  {{u"<%RECIPIENT_FULL_NAME%>", u"&lt;%RECIPIENT_FULL_<span class=GramE>NAME%</span>&gt;", kJoined}}},
        SScanCase{"QuotedClassAnyCase",
                  u"&lt;%<span class=\"SpellE\">COMPANY</span>%&gt; &lt;%CITY_<SPAN Class='grame'>NAME%</SPAN >&gt;", true,
                  {{u"<%COMPANY%>", u"&lt;%<span class=\"SpellE\">COMPANY</span>%&gt;", kJoined},
                   {u"<%CITY_NAME%>", u"&lt;%CITY_<SPAN Class='grame'>NAME%</SPAN >&gt;", kJoined}}},
        SScanCase{"NestedProofingSpans", u"&lt;%<span class=GramE>A_<span class=SpellE>B</span>%</span>&gt;", true,
                  {{u"<%A_B%>", u"&lt;%<span class=GramE>A_<span class=SpellE>B</span>%</span>&gt;", kJoined}}},
        SScanCase{"OtherMarkupInsideIsBroken",
                  u"&lt;%COMP<b>ANY</b>%&gt; &lt;%A<span lang=EN-GB>B</span>%&gt; "
                  u"&lt;%C<span class=SpellE lang=EN-GB>D</span>%&gt; &lt;%E<!-- x -->F%&gt;",
                  true,
                  {{u"<%COMPANY%>", u"&lt;%COMP<b>ANY</b>%&gt;", kBroken},
                   {u"<%AB%>", u"&lt;%A<span lang=EN-GB>B</span>%&gt;", kBroken},
                   {u"<%CD%>", u"&lt;%C<span class=SpellE lang=EN-GB>D</span>%&gt;", kBroken},
                   {u"<%EF%>", u"&lt;%E<!-- x -->F%&gt;", kBroken}}},
        SScanCase{"UnbalancedSpansAreBroken",
                  u"&lt;%RECIPIENT_<span class=SpellE>FIRST_NAME%&gt;</span> <span class=GramE>&lt;%LAST</span>_NAME%&gt;",
                  true,
                  {{u"<%RECIPIENT_FIRST_NAME%>", u"&lt;%RECIPIENT_<span class=SpellE>FIRST_NAME%&gt;", kBroken},
                   {u"<%LAST_NAME%>", u"&lt;%LAST</span>_NAME%&gt;", kBroken}}},
        SScanCase{"AQuotedGreaterThanDoesNotEndATag", u"&lt;%A<span title=\"x>y\">B</span>%&gt;", true,
                  {{u"<%AB%>", u"&lt;%A<span title=\"x>y\">B</span>%&gt;", kBroken}}},
        SScanCase{"ATagHoldsTokensOfItsOwn", u"<a href=\"mailto:<%EMAIL%>\" title='&lt;%A%&gt;'>&lt;%B%&gt;</a>", true,
                  {{u"<%EMAIL%>", u"<%EMAIL%>", kWhole}, {u"<%A%>", u"&lt;%A%&gt;", kWhole}, {u"<%B%>", u"&lt;%B%&gt;", kWhole}}},
        SScanCase{"NoTokenBeginsInsideATagAndEndsOutside", u"<i title=&lt;%A<span class=SpellE>B</span>%&gt;", true, {}},
        SScanCase{"LoneOpeningsAndClosings",
                  u"50&lt;% off, 10%&gt; less, <% and %> &lt;%%&gt; &lt;%A% <%B%&gt; &lt;%C%> &lt;%D<span class=SpellE",
                  true, {}},
        SScanCase{"AFailedOpeningLeavesTheNextOne", u"&lt;%&lt;%A%&gt; <%<%B%>", true,
                  {{u"<%A%>", u"&lt;%A%&gt;", kWhole}, {u"<%B%>", u"<%B%>", kWhole}}},
        SScanCase{"AdjacentTokens", u"&lt;%A%&gt;&lt;%B%&gt;<%C%><%D%>", true,
                  {{u"<%A%>", u"&lt;%A%&gt;", kWhole},
                   {u"<%B%>", u"&lt;%B%&gt;", kWhole},
                   {u"<%C%>", u"<%C%>", kWhole},
                   {u"<%D%>", u"<%D%>", kWhole}}},
        SScanCase{"NoBreakSpaceOrSpaceEndsAName", u"<%FIRST\u00A0NAME%> <%FIRST NAME%> &lt;%FIRST&nbsp;NAME%&gt;", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MacroForms, NameAndEscapedFormOfAPlainToken) {
  EXPECT_EQ(MacroName(u"<%COMPANY%>"), u"COMPANY");
  EXPECT_EQ(EscapedMacroForm(u"<%COMPANY%>"), u"&lt;%COMPANY%&gt;");
}

}  // namespace
}  // namespace solvane::cli

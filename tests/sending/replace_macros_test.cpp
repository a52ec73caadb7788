/*
 * Checks ReplaceMacros, which replaces macros in a text in place and returns how many it replaced.
 * Each case picks the plain or the HTML forms, may alter one field of a standard recipient, and
 * compares both the count and the final text. The forms are applied one after another in a fixed
 * order, and several cases rely on that order by giving a recipient value that itself looks like a
 * macro.
 */
#include "sending/replace_macros.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace solvane {
namespace {

// Gives all five fields different values, so a macro filled from the wrong field shows up in the
// result.
SRecipientItem John() {
  SRecipientItem record;
  record.FullName = u"John Smith";
  record.FirstName = u"John";
  record.LastName = u"Smith";
  record.EmailAddress = u"john@example.com";
  record.DistListName = u"Sales";
  return record;
}

// Selects which table of forms a case is run with.
enum class Text { Plain, Html };

struct SReplaceCase {
  const char* name;
  Text kind;
  std::u16string text;
  std::u16string expected;
  // The total over all forms, including macros that were brought in by an earlier replacement.
  std::size_t count;
  // Changes the standard recipient for one case; null leaves it alone. A plain function pointer is
  // enough because the lambdas capture nothing.
  void (*adjust)(SRecipientItem&) = nullptr;
};

void PrintTo(const SReplaceCase& c, std::ostream* os) { *os << c.name; }

class ReplaceMacrosTest : public ::testing::TestWithParam<SReplaceCase> {};

TEST_P(ReplaceMacrosTest, ReplacesTokensWithRecipientValues) {
  const SReplaceCase& c = GetParam();
  SRecipientItem record = John();
  if (c.adjust) c.adjust(record);
  // ReplaceMacros edits its argument, and the case itself is const, so it works on a copy.
  std::u16string text = c.text;
  // Both branches are written as spans to give the conditional one common type, whatever the types
  // of the two tables.
  const std::span<const SMacroForm> forms =
      c.kind == Text::Plain ? std::span<const SMacroForm>(kPlainForms) : std::span<const SMacroForm>(kHtmlForms);

  EXPECT_EQ(ReplaceMacros(text, record, forms), c.count);
  EXPECT_EQ(text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    PlainText, ReplaceMacrosTest,
    ::testing::Values(
        SReplaceCase{"GreetingWithFirstName", Text::Plain, u"Dear <%RECIPIENT_FIRST_NAME%>", u"Dear John", 1},
        SReplaceCase{"EmptyFirstNameLeavesGreetingAndBlank", Text::Plain, u"Dear <%RECIPIENT_FIRST_NAME%>", u"Dear ",
                     1, [](SRecipientItem& r) { r.FirstName.clear(); }},
        SReplaceCase{"SameMacroThreeTimes", Text::Plain,
                     u"<%RECIPIENT_LAST_NAME%>,<%RECIPIENT_LAST_NAME%>,<%RECIPIENT_LAST_NAME%>",
                     u"Smith,Smith,Smith", 3},
        SReplaceCase{"AllFiveAdjacent", Text::Plain,
                     u"<%RECIPIENT_FULL_NAME%><%RECIPIENT_FIRST_NAME%><%RECIPIENT_LAST_NAME%>"
                     u"<%DISTRIBUTION_LIST_NAME%><%RECIPIENT_EMAIL_ADDRESS%>",
                     u"John SmithJohnSmithSalesjohn@example.com", 5},
        SReplaceCase{"LowerCaseTokenIsNoMacro", Text::Plain, u"Hi <%recipient_first_name%>",
                     u"Hi <%recipient_first_name%>", 0},
        SReplaceCase{"EscapedFormIsNotSearchedInPlainText", Text::Plain, u"&lt;%RECIPIENT_FIRST_NAME%&gt;",
                     u"&lt;%RECIPIENT_FIRST_NAME%&gt;", 0},
        SReplaceCase{"NoMacroNoChange", Text::Plain, u"Hello all", u"Hello all", 0},
        SReplaceCase{"ValueIsNotRescannedForItsOwnToken", Text::Plain, u"[<%RECIPIENT_FIRST_NAME%>]",
                     u"[<%RECIPIENT_FIRST_NAME%>]", 1,
                     [](SRecipientItem& r) { r.FirstName = u"<%RECIPIENT_FIRST_NAME%>"; }},
        SReplaceCase{"FullNameHoldingAddressMacroEndsWithAddress", Text::Plain, u"To <%RECIPIENT_FULL_NAME%>",
                     u"To john@example.com", 2,
                     [](SRecipientItem& r) { r.FullName = u"<%RECIPIENT_EMAIL_ADDRESS%>"; }},
        SReplaceCase{"ListNameIsAppliedBeforeAddress", Text::Plain, u"<%DISTRIBUTION_LIST_NAME%>",
                     u"john@example.com", 2,
                     [](SRecipientItem& r) { r.DistListName = u"<%RECIPIENT_EMAIL_ADDRESS%>"; }},
        SReplaceCase{"EarlierFormIsNotAppliedAgain", Text::Plain, u"<%RECIPIENT_EMAIL_ADDRESS%>",
                     u"<%DISTRIBUTION_LIST_NAME%>", 1,
                     [](SRecipientItem& r) { r.EmailAddress = u"<%DISTRIBUTION_LIST_NAME%>"; }},
        SReplaceCase{"PlainTextValuesAreNotEscaped", Text::Plain, u"<%RECIPIENT_FULL_NAME%>", u"A<B & \"C\">", 1,
                     [](SRecipientItem& r) { r.FullName = u"A<B & \"C\">"; }}),
    [](const auto& info) { return std::string(info.param.name); });

// HTML texts are searched for the escaped form and for one split form, in which a span opens right
// after the last underscore and closes before "&gt;"; a span elsewhere in the macro does not
// match. The replacement takes the span away with it. Values are escaped before they go in, so
// "A<B&C" becomes "A&lt;B&amp;C". That also explains the last case: the address macro in the full
// name is escaped on insertion, which gives precisely the form that the later address step looks
// for, so the count is 2.
INSTANTIATE_TEST_SUITE_P(
    HtmlBody, ReplaceMacrosTest,
    ::testing::Values(
        SReplaceCase{"EscapedFormIsReplaced", Text::Html, u"<p>Dear &lt;%RECIPIENT_FIRST_NAME%&gt;,</p>",
                     u"<p>Dear John,</p>", 1},
        SReplaceCase{"PlainFormIsNotSearchedInHtml", Text::Html, u"<p><%RECIPIENT_FIRST_NAME%></p>",
                     u"<p><%RECIPIENT_FIRST_NAME%></p>", 0},
        SReplaceCase{"SplitFormIsReplacedWithItsSpan", Text::Html,
                     u"<p>&lt;%RECIPIENT_LAST_<span class=GramE>NAME%</span>&gt;</p>", u"<p>Smith</p>", 1},
        SReplaceCase{"SplitAddressFormIsReplaced", Text::Html,
                     u"&lt;%RECIPIENT_EMAIL_<span class=GramE>ADDRESS%</span>&gt;", u"john@example.com", 1},
        SReplaceCase{"SplitElsewhereStays", Text::Html, u"&lt;%RECIPIENT_<span class=GramE>LAST_NAME%</span>&gt;",
                     u"&lt;%RECIPIENT_<span class=GramE>LAST_NAME%</span>&gt;", 0},
        SReplaceCase{"EscapedAndSplitFormsBothCount", Text::Html,
                     u"&lt;%RECIPIENT_FIRST_NAME%&gt; &lt;%RECIPIENT_FIRST_<span class=GramE>NAME%</span>&gt;",
                     u"John John", 2},
        SReplaceCase{"MarkupInNameIsEscaped", Text::Html, u"<b>&lt;%RECIPIENT_FULL_NAME%&gt;</b>",
                     u"<b>&lt;b&gt;x &amp; &quot;y&quot;&lt;/b&gt;</b>", 1,
                     [](SRecipientItem& r) { r.FullName = u"<b>x & \"y\"</b>"; }},
        SReplaceCase{"AmpersandAndLessThanInNameAreEscaped", Text::Html, u"&lt;%RECIPIENT_LAST_NAME%&gt;",
                     u"A&lt;B&amp;C", 1, [](SRecipientItem& r) { r.LastName = u"A<B&C"; }},
        SReplaceCase{"FullNameHoldingAddressMacroEndsWithAddress", Text::Html, u"&lt;%RECIPIENT_FULL_NAME%&gt;",
                     u"john@example.com", 2,
                     [](SRecipientItem& r) { r.FullName = u"<%RECIPIENT_EMAIL_ADDRESS%>"; }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane

/*
 * Holds CMacroTemplate to one rule: for a given record it must give the text and the count that
 * ReplaceMacros gives when it goes over the same text form by form. ExpectSameAsSequential makes
 * that comparison, and the hand-written and random tests both feed it. The hand-written cases also
 * fix the literal text, since two implementations could agree on a wrong answer. The hard inputs
 * are values that hold, complete or border on another form's token, because a later form then has
 * to see text that was not in the template.
 */
#include "sending/macro_template.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sending/replace_macros.h"
#include "text/utf8.h"

namespace solvane {
namespace {

// The five fields all differ, so a macro filled from the wrong one shows in the text.
SRecipientItem Ann() {
  SRecipientItem record;
  record.FullName = u"Ann Wu";
  record.FirstName = u"Ann";
  record.LastName = u"Wu";
  record.EmailAddress = u"ann@example.com";
  record.DistListName = u"Staff";
  return record;
}

// The compiled template gives what ReplaceMacros gives: the same text and the same count.
void ExpectSameAsSequential(const CMacroTemplate& compiled, const SRecipientItem& record,
                            std::span<const SMacroForm> forms) {
  std::u16string expected = compiled.Text();
  const std::size_t nExpected = ReplaceMacros(expected, record, forms);
  // Starts with text in it so that a Replace which appended, or which left its output alone when
  // no macro matched, would fail the comparison below.
  std::u16string actual = u"left over from an earlier copy";
  EXPECT_EQ(compiled.Replace(record, actual), nExpected);
  EXPECT_EQ(actual, expected);
}

// Forms a front end adds take their values from the record's Columns: escaped in HTML, with line breaks
// as spaces in a one-line text, and a value holding a later form's token is handed to ReplaceMacros.
TEST(MacroTemplate, ColumnFormsTakeTheRecordsColumns) {
  SRecipientItem record = Ann();
  record.Columns = {u"Smith & <Sons>\r\nLtd", u"<%CITY%>", u"Oslo"};
  // A null field pointer makes the form read Columns at the index given fourth. The optional fifth
  // member asks for line breaks as spaces, and a carriage return with its line feed gives a single
  // space.
  const SMacroForm company{u"<%COMPANY%>", nullptr, false, 0};
  const SMacroForm companyOneLine{u"<%COMPANY%>", nullptr, false, 0, true};
  const SMacroForm companyHtml{u"&lt;%COMPANY%&gt;", nullptr, true, 0};
  const SMacroForm note{u"<%NOTE%>", nullptr, false, 1};
  const SMacroForm city{u"<%CITY%>", nullptr, false, 2};
  const std::u16string text = u"<%RECIPIENT_FIRST_NAME%> of <%COMPANY%> &lt;%COMPANY%&gt; <%NOTE%>";
  // Only the forms listed in a case are replaced, so the tokens of the others must come through
  // untouched. In the last case the note token becomes the city token, and the city form, being
  // later, turns that into Oslo; with city before note the city token would stay.
  const std::vector<std::pair<std::vector<SMacroForm>, std::u16string>> arrCases{
      {{company}, u"<%RECIPIENT_FIRST_NAME%> of Smith & <Sons>\r\nLtd &lt;%COMPANY%&gt; <%NOTE%>"},
      {{companyOneLine}, u"<%RECIPIENT_FIRST_NAME%> of Smith & <Sons> Ltd &lt;%COMPANY%&gt; <%NOTE%>"},
      {{companyHtml}, u"<%RECIPIENT_FIRST_NAME%> of <%COMPANY%> Smith &amp; &lt;Sons&gt;\r\nLtd <%NOTE%>"},
      {{kPlainForms[1], note, city}, u"Ann of <%COMPANY%> &lt;%COMPANY%&gt; Oslo"},
  };
  for (const auto& [forms, expected] : arrCases) {
    const CMacroTemplate compiled(text, forms);
    std::u16string actual;
    compiled.Replace(record, actual);
    EXPECT_EQ(actual, expected);
    ExpectSameAsSequential(compiled, record, forms);
  }
}

struct STrickyCase {
  const char* name;
  bool html;
  std::u16string text;
  // A plain function pointer, so the lambdas below must not capture; null leaves Ann's record as
  // it is.
  void (*adjust)(SRecipientItem&);
  std::u16string expected;
  // Counts the replacements of tokens that only came into being through a value too: a full name
  // holding the address token gives 2.
  std::size_t count;
};

void PrintTo(const STrickyCase& c, std::ostream* os) { *os << c.name; }

class MacroTemplateTrickyTest : public ::testing::TestWithParam<STrickyCase> {};

TEST_P(MacroTemplateTrickyTest, GivesWhatReplacingFormByFormGives) {
  const STrickyCase& c = GetParam();
  SRecipientItem record = Ann();
  if (c.adjust) c.adjust(record);
  const std::span<const SMacroForm> forms =
      c.html ? std::span<const SMacroForm>(kHtmlForms) : std::span<const SMacroForm>(kPlainForms);
  const CMacroTemplate compiled(c.text, forms);

  std::u16string actual;
  EXPECT_EQ(compiled.Replace(record, actual), c.count);
  EXPECT_EQ(actual, c.expected);
  ExpectSameAsSequential(compiled, record, forms);
  ExpectSameAsSequential(compiled, Ann(), forms);  // the same template serves the next copy too
}

// Order decides the outcome: a value may complete the token of a later form, but not of its own or
// an earlier one. An address holding the first-name token therefore keeps it and counts 1. In HTML
// a value is escaped before it meets its neighbours, so a first name of "<%" becomes "&lt;%" and
// can begin a last-name token. GoogleTest needs the case names to be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroTemplateTrickyTest,
    ::testing::Values(
        STrickyCase{"NoMacro", false, u"Hello all", nullptr, u"Hello all", 0},
        STrickyCase{"EmptyText", true, u"", nullptr, u"", 0},
        STrickyCase{"EveryFormOnceAndAgain", false,
                    u"<%RECIPIENT_FULL_NAME%>|<%RECIPIENT_FIRST_NAME%>|<%RECIPIENT_LAST_NAME%>|"
                    u"<%DISTRIBUTION_LIST_NAME%>|<%RECIPIENT_EMAIL_ADDRESS%>|<%RECIPIENT_FIRST_NAME%>",
                    nullptr, u"Ann Wu|Ann|Wu|Staff|ann@example.com|Ann", 6},
        STrickyCase{"ValueHoldingALaterToken", false, u"To <%RECIPIENT_FULL_NAME%>.",
                    [](SRecipientItem& r) { r.FullName = u"<%RECIPIENT_EMAIL_ADDRESS%>"; }, u"To ann@example.com.", 2},
        STrickyCase{"ValueHoldingAnEarlierTokenKeepsIt", false, u"<%RECIPIENT_EMAIL_ADDRESS%>",
                    [](SRecipientItem& r) { r.EmailAddress = u"<%RECIPIENT_FIRST_NAME%>"; },
                    u"<%RECIPIENT_FIRST_NAME%>", 1},
        STrickyCase{"ValueHoldingItsOwnToken", false, u"<%RECIPIENT_LAST_NAME%><%RECIPIENT_LAST_NAME%>",
                    [](SRecipientItem& r) { r.LastName = u"<%RECIPIENT_LAST_NAME%>"; },
                    u"<%RECIPIENT_LAST_NAME%><%RECIPIENT_LAST_NAME%>", 2},
        STrickyCase{"TokenFormedAcrossAValue", false, u"<%RECIPIENT_<%RECIPIENT_FULL_NAME%>_ADDRESS%>",
                    [](SRecipientItem& r) { r.FullName = u"EMAIL"; }, u"ann@example.com", 2},
        STrickyCase{"TokenFormedAcrossAnEmptyValue", false, u"<%RECIPIENT_EMAIL<%RECIPIENT_LAST_NAME%>_ADDRESS%>",
                    [](SRecipientItem& r) { r.LastName.clear(); }, u"ann@example.com", 2},
        STrickyCase{"TokenFormedOfTwoValues", false, u"(<%RECIPIENT_FULL_NAME%><%RECIPIENT_FIRST_NAME%>)",
                    [](SRecipientItem& r) {
                      r.FullName = u"<%RECIPIENT_EMAIL_";
                      r.FirstName = u"ADDRESS%>";
                    },
                    u"(ann@example.com)", 3},
        STrickyCase{"TokenFormedOfAValueAndALaterValue", false, u"<%RECIPIENT_FIRST_NAME%><%RECIPIENT_LAST_NAME%>",
                    [](SRecipientItem& r) {
                      // The token exists only once the last name stands behind the first, so
                      // nothing can match it until both forms have run; the list form comes later
                      // still and makes the third replacement.
                      r.FirstName = u"<%DISTRIBUTION_";
                      r.LastName = u"LIST_NAME%>";
                    },
                    u"Staff", 3},
        STrickyCase{"TokenStartedByAValue", false, u"<%RECIPIENT_FULL_NAME%>%RECIPIENT_EMAIL_ADDRESS%>",
                    [](SRecipientItem& r) { r.FullName = u"<"; }, u"ann@example.com", 2},
        STrickyCase{"TokenEndedByAValue", false, u"<%RECIPIENT_EMAIL_ADDRESS%<%RECIPIENT_FULL_NAME%>",
                    [](SRecipientItem& r) { r.FullName = u">"; }, u"ann@example.com", 2},
        STrickyCase{"NearMissAcrossAValueStays", false, u"<%RECIPIENT_EMAIL_ADDRESS%<%RECIPIENT_FIRST_NAME%>",
                    [](SRecipientItem& r) { r.FirstName = u"%"; }, u"<%RECIPIENT_EMAIL_ADDRESS%%", 1},
        STrickyCase{"ValueNextToATokenLeavesIt", false, u"<%RECIPIENT_FIRST_NAME%><%RECIPIENT_EMAIL_ADDRESS%>",
                    [](SRecipientItem& r) { r.FirstName = u"<%"; }, u"<%ann@example.com", 2},
        STrickyCase{"PlainValuesAreNotEscaped", false, u"<%RECIPIENT_FULL_NAME%>",
                    [](SRecipientItem& r) { r.FullName = u"A<B & \"C\">"; }, u"A<B & \"C\">", 1},
        STrickyCase{"HtmlValuesAreEscaped", true, u"<b>&lt;%RECIPIENT_FULL_NAME%&gt;</b>",
                    [](SRecipientItem& r) { r.FullName = u"A<B & \"C\">"; }, u"<b>A&lt;B &amp; &quot;C&quot;&gt;</b>",
                    1},
        STrickyCase{"HtmlValueEscapedIntoALaterToken", true, u"&lt;%RECIPIENT_FULL_NAME%&gt;",
                    [](SRecipientItem& r) { r.FullName = u"<%RECIPIENT_EMAIL_ADDRESS%>"; }, u"ann@example.com", 2},
        STrickyCase{"HtmlEscapedValueFormsATokenWithItsNeighbour", true,
                    u"&lt;%RECIPIENT_FIRST_NAME%&gt;RECIPIENT_LAST_NAME%&gt;",
                    [](SRecipientItem& r) { r.FirstName = u"<%"; }, u"Wu", 2},
        STrickyCase{"HtmlSplitFormFormedByAValue", true,
                    u"&lt;%RECIPIENT_LAST_<span class=GramE>&lt;%RECIPIENT_FIRST_NAME%&gt;</span>&gt;",
                    [](SRecipientItem& r) { r.FirstName = u"NAME%"; }, u"Wu", 2},
        STrickyCase{"HtmlEscapedAndSplitForms", true,
                    u"&lt;%RECIPIENT_FIRST_NAME%&gt; &lt;%RECIPIENT_EMAIL_<span class=GramE>ADDRESS%</span>&gt;",
                    nullptr, u"Ann ann@example.com", 2},
        STrickyCase{"HtmlValueWithAmpersandIsNotATokenStart", true, u"&lt;%RECIPIENT_LAST_NAME%&gt;lt;%",
                    [](SRecipientItem& r) { r.LastName = u"&"; }, u"&amp;lt;%", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts and values made of token fragments, markup characters, whole tokens of every form and tokens cut
// in two. A template also gets planted junctions: a later form's token cut in three, its outer parts
// around an earlier macro, with the middle part (perhaps empty) as that macro's value for the first
// copy, so tokens that form across a value, across an empty one or of two values come up often.
constexpr std::u16string_view kFragments[] = {
    u"<%", u"%>", u"%", u"<", u">", u"&", u"\"", u" ", u"x", u"RECIPIENT_", u"FULL_", u"FIRST_", u"LAST_",
    u"NAME", u"DISTRIBUTION_LIST_", u"EMAIL_", u"ADDRESS", u"&lt;%", u"%&gt;", u"&lt;", u"&gt;", u"lt;", u"gt;",
    u"<span class=GramE>", u"%</span>",
};

// Builds texts and records from one seeded engine, so a draw added or moved changes what is
// generated after it. The standard fixes the engine's numbers but leaves the distribution's
// mapping to the library, so a round repeats exactly only with the same library.
class CFragmentGenerator {
 public:
  CFragmentGenerator(std::uint32_t nSeed, std::span<const SMacroForm> forms) : m_random(nSeed), m_forms(forms) {}

  // A template, and the values its planted junctions need (others left empty).
  std::u16string Template(std::size_t nMaxPieces, SRecipientItem& planted) {
    planted = SRecipientItem();
    std::u16string text;
    for (std::size_t n = Below(nMaxPieces + 1); n > 0; --n) {
      if (Below(6) > 0) {
        text += Piece();
        continue;
      }
      // The earlier form is never the last one, which leaves at least one after it: with 5 forms
      // nEarlier is 0 to 3, and for 3 the later form can only be index 4. A junction thus needs
      // two forms or more.
      const std::size_t nEarlier = Below(m_forms.size() - 1);
      const std::u16string_view later = m_forms[nEarlier + 1 + Below(m_forms.size() - 1 - nEarlier)].Token;
      std::size_t nCut1 = Below(later.size() + 1);
      std::size_t nCut2 = Below(later.size() + 1);
      // Ordered cuts keep nCut2 - nCut1 from wrapping round. Equal cuts give an empty middle, and
      // cuts at 0 and at the full length put the whole token into the value.
      if (nCut1 > nCut2) std::swap(nCut1, nCut2);
      text.append(later.substr(0, nCut1)).append(m_forms[nEarlier].Token).append(later.substr(nCut2));
      // The plain address token cut at 12 and 17 leaves "<%RECIPIENT_" and "_ADDRESS%>" around the
      // earlier macro and makes EMAIL its value. Two junctions on the same field share one value,
      // so the one drawn last overwrites the other's.
      planted.*m_forms[nEarlier].Value = later.substr(nCut1, nCut2 - nCut1);
    }
    return text;
  }

  SRecipientItem Record() {
    SRecipientItem record;
    for (const SMacro& macro : kMacros) {
      // Zero to two pieces go into a field, so empty values come up as well as pieces that join
      // into something longer.
      for (std::size_t n = Below(3); n > 0; --n) record.*macro.Value += Piece();
    }
    return record;
  }

 private:
  // Gives 0 to n - 1 with equal chance. n must be at least 1: for 0 the upper bound would wrap to
  // the largest size_t.
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random); }

  std::u16string Piece() {
    const std::u16string_view token = m_forms[Below(m_forms.size())].Token;
    const std::size_t nCut = Below(token.size() + 1);
    // A whole token, a front part and a back part have one chance in eight each; the other five
    // pick from kFragments.
    switch (Below(8)) {
      case 0: return std::u16string(token);
      case 1: return std::u16string(token.substr(0, nCut));
      case 2: return std::u16string(token.substr(nCut));
      default: return std::u16string(kFragments[Below(std::size(kFragments))]);
    }
  }

  std::mt19937 m_random;
  std::span<const SMacroForm> m_forms;
};

std::string Describe(const std::u16string& text, const SRecipientItem& record) {
  return text::ToUtf8(u"text: " + text + u"\nfull: " + record.FullName + u"\nfirst: " + record.FirstName +
                      u"\nlast: " + record.LastName + u"\nlist: " + record.DistListName + u"\naddress: " +
                      record.EmailAddress);
}

// One template per round, personalised for its planted values and for a few generated records.
void ExpectSameAsSequentialForGenerated(std::span<const SMacroForm> forms, std::uint32_t nSeed, int nTemplates) {
  CFragmentGenerator generator(nSeed, forms);
  for (int nTemplate = 0; nTemplate < nTemplates; ++nTemplate) {
    SRecipientItem record;
    // Fills record with the planted values for the first copy; drawing another record before that
    // copy would lose the junctions.
    const std::u16string text = generator.Template(12, record);
    const CMacroTemplate compiled(text, forms);
    for (int nCopy = 0; nCopy < 4; ++nCopy) {
      if (nCopy > 0) record = generator.Record();
      SCOPED_TRACE(Describe(text, record));
      ExpectSameAsSequential(compiled, record, forms);
      // Stops at the first mismatch, so that the rounds still to come do not bury it.
      if (::testing::Test::HasFailure()) return;
    }
  }
}

TEST(MacroTemplateRandomTest, GivesWhatReplacingFormByFormGivesForGeneratedPlainTexts) {
  ExpectSameAsSequentialForGenerated(kPlainForms, 20240917, 2000);
}

TEST(MacroTemplateRandomTest, GivesWhatReplacingFormByFormGivesForGeneratedHtmlTexts) {
  ExpectSameAsSequentialForGenerated(kHtmlForms, 20240918, 2000);
}

// Short tokens of two letters that overlap themselves and each other, one of a single unit, and two forms
// sharing a field: every way a token can meet values and other tokens comes up within a few units.
constexpr SMacroForm kDenseForms[] = {
    {u"bab", &SRecipientItem::FullName, false},      {u"aa", &SRecipientItem::FirstName, false},
    {u"aab", &SRecipientItem::LastName, false},      {u"abba", &SRecipientItem::EmailAddress, false},
    {u"ba", &SRecipientItem::DistListName, false},   {u"b", &SRecipientItem::FullName, false},
};

// Two letters and values of up to 3 units make new tokens form at the seams. In "abab" the first
// form replaces the last three units; with a full name of "a" that leaves "aa", which is the next
// form's token.
TEST(MacroTemplateRandomTest, GivesWhatReplacingFormByFormGivesForDenseTokens) {
  std::mt19937 random(7);
  const auto letters = [&random](std::size_t nMax) {
    std::u16string text(std::uniform_int_distribution<std::size_t>(0, nMax)(random), u'a');
    for (char16_t& unit : text) unit = random() % 2 ? u'b' : u'a';
    return text;
  };
  for (int nTemplate = 0; nTemplate < 3000; ++nTemplate) {
    const std::u16string text = letters(12);
    const CMacroTemplate compiled(text, kDenseForms);
    for (int nCopy = 0; nCopy < 4; ++nCopy) {
      SRecipientItem record;
      for (const SMacro& macro : kMacros) record.*macro.Value = letters(3);
      SCOPED_TRACE(Describe(text, record));
      ExpectSameAsSequential(compiled, record, kDenseForms);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace solvane

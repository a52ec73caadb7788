#include <gtest/gtest.h>

#include "cli/mime/html_text.h"

namespace solvane::cli {
namespace {

struct SHtmlCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  std::u16string_view html;
  std::u16string_view text;
};

class HtmlTextTest : public ::testing::TestWithParam<SHtmlCase> {};

TEST_P(HtmlTextTest, GivesTheReadableText) { EXPECT_EQ(HtmlToText(GetParam().html), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Table, HtmlTextTest,
    ::testing::Values(
        SHtmlCase{"TagsGoAndWhiteSpaceFolds", u"<html><body><b>Dear</b>\r\n   Ann,</body></html>", u"Dear Ann,"},
        SHtmlCase{"HiddenElementsGoWithTheirContent",
                  u"<HEAD><title>t</title><Style>p{}</STYLE></head><script>x<y</script>Hi", u"Hi"},
        SHtmlCase{"LineTagsBreakLines", u"<p>one</p><p>two<br>three</p>", u"one\n\ntwo\nthree"},
        SHtmlCase{"ReferencesAreDecoded", u"a&amp;b &lt;%X%&gt; &#233;&#x1F600;&nbsp;!", u"a&b <%X%> \u00E9\U0001F600\u00A0!"},
        SHtmlCase{"AnUnknownOrCutReferenceStaysAsWritten", u"&bogus; & &#xZZ;", u"&bogus; & &#xZZ;"},
        SHtmlCase{"AnOutOfRangeNumberIsTheReplacementCharacter", u"&#99999999999;&#0;", u"\uFFFD\uFFFD"},
        SHtmlCase{"ACommentIsDroppedAndACutTagEndsTheText", u"a<!-- c -->b<i", u"ab"},
        SHtmlCase{"AnUnclosedHiddenElementHidesTheRest", u"x<style>p{}", u"x"},
        SHtmlCase{"OnlyMarkupIsEmpty", u"<html><body>  </body></html>", u""},
        SHtmlCase{"TableRowsAreLinesAndCellsAreTabApart",
                  u"<table><tr><td>Amount</td><td>1250.00</td></tr><TR><TD>Due</TD><TD>1 May</TD></TR></table>",
                  u"Amount\t1250.00\nDue\t1 May"},
        SHtmlCase{"IndentedHeaderCellsKeepNoBlanks",
                  u"<table>\r\n <tr>\r\n  <th> Item </th>\r\n  <th>\r\n Price</th>\r\n </tr>\r\n</table>",
                  u"Item\tPrice"},
        SHtmlCase{"EmptyCellsLeaveOneTabAndNoneAtTheEnds",
                  u"<tr><td></td><td>a</td><td>&nbsp;</td><td></td><td>b</td><td> </td></tr>", u"a\t\u00A0\tb"},
        SHtmlCase{"ATableStandsOnLinesOfItsOwn", u"Dear Ann,<table><tr><td>x</td></tr></table>Regards",
                  u"Dear Ann,\nx\nRegards"},
        SHtmlCase{"ANestedTableStartsOnItsOwnLine",
                  u"<table><tr><td>Left<table><tr><td>a</td><td>b</td></tr></table></td><td>Right</td></tr></table>",
                  u"Left\na\tb\nRight"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane::cli

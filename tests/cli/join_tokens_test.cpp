#include <gtest/gtest.h>

#include <string>

#include "cli/macros/join_tokens.h"
#include "macros/macro_table.h"

namespace solvane::cli {
namespace {

TEST(JoinSplitTokens, TheEditorsSplitFormsOfTheBuiltInsJoinToTheirEscapedForms) {
  for (const SMacro& macro : kMacros) {
    EXPECT_EQ(JoinSplitTokens(macro.Split), macro.Escaped);
  }
}

TEST(JoinSplitTokens, RewritesOnlyJoinedTokens) {
  EXPECT_EQ(JoinSplitTokens(u"<p class=MsoNormal>Dear &lt;%RECIPIENT_<span class=SpellE>FIRST_NAME</span>%&gt; of "
                            u"&lt;%<span class=\"SpellE\">ACME_</span><span class=GramE>CITY%</span>&gt;, "
                            u"<span class=SpellE>Grüße</span> &lt;%A<b>B</b>%&gt; <%C%> &lt;%D%&gt;</p>"),
            u"<p class=MsoNormal>Dear &lt;%RECIPIENT_FIRST_NAME%&gt; of &lt;%ACME_CITY%&gt;, "
            u"<span class=SpellE>Grüße</span> &lt;%A<b>B</b>%&gt; <%C%> &lt;%D%&gt;</p>");
}

TEST(JoinSplitTokens, LeavesATextWithoutJoinedTokensAsItIs) {
  for (const std::u16string_view html : {u"", u"<p>50&lt;% off</p>", u"<b>&lt;%X%&gt;</b> &lt;%Y<i>Z</i>%&gt;"}) {
    EXPECT_EQ(JoinSplitTokens(html), html);
  }
}

}  // namespace
}  // namespace solvane::cli

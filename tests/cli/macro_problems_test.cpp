#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/macros/macro_problems.h"
#include "macros/macro_table.h"

namespace solvane::cli {
namespace {

std::vector<std::u16string> RunTokens() {
  std::vector<std::u16string> arrTokens{u"<%COMPANY%>"};
  for (const SMacro& macro : kMacros) arrTokens.emplace_back(macro.Plain);
  return arrTokens;
}

// A message whose every text has something to say: typos, a token the run does not know, a hole, and a
// signed part.
const std::vector<SMacroText> kProblemTexts{
    {u"Offer for <%RECIPIENT_FULLNAME%> at <%COMPANY%>, <%RECIPIENT_FULLNAME%>", false, false, "the Subject"},
    {u"Dear <%RECIPIENT_FULLNAME%>, <%FOO%>", false, false, "part 1 (text/plain)"},
    {u"<p>&lt;%COMP<b>ANY</b>%&gt; &lt;%RECIPIENT_<span class=SpellE>FIRST_NAME</span>%&gt; &lt;%COMPANY%&gt; "
     u"&lt;%COMP<i>ANY</i>%&gt;</p>",
     true, false, "part 2 (text/html)"},
    {u"<%COMPANY%> <%BAR%> <%COMPANY%>", false, true, "part 3 (text/plain)"},
    {u"&lt;%RECIPIENT_<b>LAST</b>_NAME%&gt;", true, true, "part 4 (text/html)"},
};

std::vector<std::string> ProblemLines(bool bAllowUnknown) {
  std::vector<std::string> arrLines;
  for (const SMacroProblem& problem : FindMacroProblems(kProblemTexts, RunTokens(), bAllowUnknown)) {
    arrLines.push_back(MacroProblemLine(problem));
  }
  return arrLines;
}

TEST(MacroProblems, OneLinePerTokenAndPlaceInTextOrder) {
  EXPECT_EQ(ProblemLines(false),
            (std::vector<std::string>{
                "the Subject uses <%RECIPIENT_FULLNAME%>, which names no macro of this run (did you mean "
                "<%RECIPIENT_FULL_NAME%>?)",
                "part 1 (text/plain) uses <%RECIPIENT_FULLNAME%>, which names no macro of this run (did you mean "
                "<%RECIPIENT_FULL_NAME%>?)",
                "part 1 (text/plain) uses <%FOO%>, which names no macro of this run",
                "part 2 (text/html) holds <%COMPANY%> split by markup: retype it in one piece",
                "part 3 (text/plain) is signed and uses <%COMPANY%>: personalising would break its signature",
                "part 3 (text/plain) uses <%BAR%>, which names no macro of this run",
                "part 4 (text/html) is signed and uses <%RECIPIENT_LAST_NAME%>: personalising would break its signature",
            }));
}

TEST(MacroProblems, AllowedUnknownAndBrokenTokensGoOutAsTheyStandButSignedOnesNever) {
  EXPECT_EQ(ProblemLines(true),
            (std::vector<std::string>{
                "part 3 (text/plain) is signed and uses <%COMPANY%>: personalising would break its signature",
                "part 4 (text/html) is signed and uses <%RECIPIENT_LAST_NAME%>: personalising would break its signature",
            }));
}

TEST(MacroProblems, KnownTokensInOnePieceOrJoinedAreNoProblem) {
  const std::vector<SMacroText> texts{
      {u"Hi <%RECIPIENT_FIRST_NAME%> of <%COMPANY%>", false, false, "the Subject"},
      {u"&lt;%RECIPIENT_FULL_<span class=GramE>NAME%</span>&gt; <%COMPANY%>", true, false, "part 1 (text/html)"},
      {u"signed, with no token", false, true, "part 2 (text/plain)"},
  };
  EXPECT_TRUE(FindMacroProblems(texts, RunTokens(), false).empty());
}

}  // namespace
}  // namespace solvane::cli

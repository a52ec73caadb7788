#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace solvane::cli {

// One text of a message that may hold macro tokens, and where it stands ("the Subject",
// "part 2 (text/html)").
struct SMacroText {
  std::u16string_view text;
  bool bHtml = false;
  bool bSigned = false;  // inside a signed part: a changed byte breaks its signature
  std::string strWhere;
};

enum class MacroProblemKind {
  Unknown,  // the token names no macro of the run
  Broken,   // markup splits the token, so no value can take its place
  Signed,   // the token names a macro, in a signed part
};

struct SMacroProblem {
  MacroProblemKind kind = MacroProblemKind::Unknown;
  std::u16string strToken;  // "<%NAME%>"
  std::string strWhere;
  std::optional<std::u16string> suggestion;  // for Unknown: the known token it is nearest to, if close
};

// What keeps the texts from being personalised, in text order, one problem per token and place: a known
// token in a signed part always; a broken token, and one that names no known macro, unless
// bAllowUnknown lets them go out as they stand.
std::vector<SMacroProblem> FindMacroProblems(std::span<const SMacroText> texts, std::span<const std::u16string> known,
                                             bool bAllowUnknown);

// The line a run prints for the problem, such as "the Subject uses <%RECIPIENT_FULLNAME%>, which names no
// macro of this run (did you mean <%RECIPIENT_FULL_NAME%>?)"; `noMacro` says what an unknown token lacks
// ("people.csv has no column for").
std::string MacroProblemLine(const SMacroProblem& problem, std::string_view noMacro = "names no macro of this run");

}  // namespace solvane::cli

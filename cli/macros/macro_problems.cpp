#include "cli/macros/macro_problems.h"

#include <algorithm>

#include "cli/macros/macro_scan.h"
#include "cli/macros/nearest_macro.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

std::optional<MacroProblemKind> ProblemOf(const SMacroToken& token, const SMacroText& text, bool bKnown, bool bAllowUnknown) {
  if (bKnown && text.bSigned) return MacroProblemKind::Signed;
  if (bAllowUnknown) return std::nullopt;
  if (token.kind == MacroTokenKind::Broken) return MacroProblemKind::Broken;
  if (!bKnown) return MacroProblemKind::Unknown;
  return std::nullopt;
}

}  // namespace

std::vector<SMacroProblem> FindMacroProblems(std::span<const SMacroText> texts, std::span<const std::u16string> known,
                                             bool bAllowUnknown) {
  std::vector<SMacroProblem> arrProblems;
  for (const SMacroText& text : texts) {
    for (SMacroToken& token : ScanMacroTokens(text.text, text.bHtml)) {
      const bool bKnown = std::ranges::find(known, token.strToken) != known.end();
      const std::optional<MacroProblemKind> kind = ProblemOf(token, text, bKnown, bAllowUnknown);
      if (!kind || std::ranges::any_of(arrProblems, [&](const SMacroProblem& problem) {
            return problem.strToken == token.strToken && problem.strWhere == text.strWhere;
          })) {
        continue;
      }
      std::optional<std::u16string> suggestion;
      if (*kind == MacroProblemKind::Unknown) suggestion = NearestMacro(token.strToken, known);
      arrProblems.push_back({*kind, std::move(token.strToken), text.strWhere, std::move(suggestion)});
    }
  }
  return arrProblems;
}

std::string MacroProblemLine(const SMacroProblem& problem, std::string_view noMacro) {
  const std::string strToken = text::ToUtf8(problem.strToken);
  switch (problem.kind) {
    case MacroProblemKind::Unknown:
      return problem.strWhere + " uses " + strToken + ", which " + std::string(noMacro) +
             (problem.suggestion ? " (did you mean " + text::ToUtf8(*problem.suggestion) + "?)" : "");
    case MacroProblemKind::Broken:
      return problem.strWhere + " holds " + strToken + " split by markup: retype it in one piece";
    case MacroProblemKind::Signed:
      return problem.strWhere + " is signed and uses " + strToken + ": personalising would break its signature";
  }
  return {};
}

}  // namespace solvane::cli

#include "cli/macros/join_tokens.h"

#include "cli/macros/macro_scan.h"

namespace solvane::cli {

std::u16string JoinSplitTokens(std::u16string_view html) {
  std::u16string strJoined;
  strJoined.reserve(html.size());
  std::size_t nCopied = 0;
  for (const SMacroToken& token : ScanMacroTokens(html, true)) {
    if (token.kind != MacroTokenKind::Joined) continue;
    strJoined.append(html.substr(nCopied, token.nBegin - nCopied));
    strJoined += EscapedMacroForm(token.strToken);
    nCopied = token.nEnd;
  }
  strJoined.append(html.substr(nCopied));
  return strJoined;
}

}  // namespace solvane::cli

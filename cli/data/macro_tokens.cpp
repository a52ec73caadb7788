/*
 * Finds macro tokens by scanning for the opening mark, taking the longest run of name characters
 * and accepting it only when the closing mark follows at once.
 */
#include "cli/data/macro_tokens.h"

namespace solvane::cli {
namespace {

bool IsNameCharacter(char16_t ch) {
  return ch > u' ' && ch != u'%' && ch != u'<' && ch != u'>' && ch != u'&' && ch != u'\u00A0';
}

}  // namespace

std::vector<std::u16string> MacroTokensIn(std::u16string_view text, bool bHtml) {
  const std::u16string_view open = bHtml ? u"&lt;%" : u"<%";
  const std::u16string_view close = bHtml ? u"%&gt;" : u"%>";
  std::vector<std::u16string> arrTokens;
  // The search resumes one character after the last opening, so in "<%<%A%>" the first "<%" fails
  // on an empty name and the second still gives "<%A%>".
  for (std::size_t nOpen = text.find(open); nOpen != std::u16string_view::npos; nOpen = text.find(open, nOpen + 1)) {
    const std::size_t nName = nOpen + open.size();
    std::size_t nEnd = nName;
    while (nEnd < text.size() && IsNameCharacter(text[nEnd])) ++nEnd;
    if (nEnd == nName || text.substr(nEnd, close.size()) != close) continue;
    arrTokens.push_back(u"<%" + std::u16string(text.substr(nName, nEnd - nName)) + u"%>");
  }
  return arrTokens;
}

}  // namespace solvane::cli

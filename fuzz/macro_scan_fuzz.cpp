// The macro token scanner over texts made of token and markup pieces. Tokens come in text order without
// overlapping, each from its opening to its closing; one in one piece is written as its plain or escaped
// form; and joining the split ones leaves the same tokens, all now in one piece, and joins nothing more
// a second time.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "cli/macros/join_tokens.h"
#include "cli/macros/macro_scan.h"
#include "fuzz_input.h"

namespace solvane::fuzz {
namespace {

using cli::MacroTokenKind;
using cli::SMacroToken;

constexpr std::u16string_view kScanPieces[] = {
    u"<%", u"%>", u"&lt;%", u"%&gt;", u"&lt;", u"&gt;", u"%", u"NAME", u"x", u"_", u" ", u"\u00A0", u"&nbsp;",
    u"<span class=SpellE>", u"<span class=\"GramE\">", u"<SPAN class='spelle'>", u"</span>", u"</SPAN >",
    u"<span class=SpellE", u"<span lang=EN-GB>", u"<b>", u"</b>", u"<!-- x -->", u"<!--", u"-->",
    u"<span title=\"a>b\">", u"<", u">", u"\"", u"'", u"=", u"&",
};

std::u16string TextOfScanPieces(CInput& input, std::size_t nMax) {
  std::u16string text;
  for (std::size_t i = 0; i < nMax && !input.Empty(); ++i) {
    const std::uint8_t byte = input.Byte();
    if (byte == 0) break;
    text += kScanPieces[byte % std::size(kScanPieces)];
  }
  return text;
}

void CheckTokens(std::u16string_view text, const std::vector<SMacroToken>& arrTokens, bool bHtml) {
  std::size_t nFrom = 0;
  for (const SMacroToken& token : arrTokens) {
    Require(nFrom <= token.nBegin && token.nBegin < token.nEnd && token.nEnd <= text.size(),
            "tokens come in text order without overlapping", text);
    nFrom = token.nEnd;
    const std::u16string_view source = text.substr(token.nBegin, token.nEnd - token.nBegin);
    const bool bRaw = source.starts_with(u"<%") && source.ends_with(u">");
    const bool bEscaped = bHtml && source.starts_with(u"&lt;%") && source.ends_with(u"&gt;");
    Require(bRaw || bEscaped, "a token runs from its opening to its closing", source);
    Require(bHtml || token.kind == MacroTokenKind::Whole, "plain text has no markup to split a token", source);
    if (token.kind == MacroTokenKind::Whole) {
      Require(source == token.strToken || (bHtml && source == cli::EscapedMacroForm(token.strToken)),
              "a token in one piece is written as its plain or escaped form", source);
    }
  }
}

}  // namespace
}  // namespace solvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace solvane;
  using namespace solvane::fuzz;
  CInput input({data, size});
  const std::u16string text = TextOfScanPieces(input, 2048);
  CheckTokens(text, cli::ScanMacroTokens(text, false), false);
  const std::vector<SMacroToken> arrTokens = cli::ScanMacroTokens(text, true);
  CheckTokens(text, arrTokens, true);

  const std::u16string strJoined = cli::JoinSplitTokens(text);
  const std::vector<SMacroToken> arrJoined = cli::ScanMacroTokens(strJoined, true);
  Require(arrJoined.size() == arrTokens.size(), "joining keeps every token", text);
  bool bAnyJoined = false;
  for (std::size_t n = 0; n < arrTokens.size(); ++n) {
    const bool bWasJoined = arrTokens[n].kind == MacroTokenKind::Joined;
    bAnyJoined = bAnyJoined || bWasJoined;
    Require(arrJoined[n].strToken == arrTokens[n].strToken &&
                arrJoined[n].kind == (bWasJoined ? MacroTokenKind::Whole : arrTokens[n].kind),
            "joining writes the split tokens whole and leaves the others", text);
  }
  Require(bAnyJoined || strJoined == text, "a text without split tokens is left as it is", text);
  Require(cli::JoinSplitTokens(strJoined) == strJoined, "joining twice joins nothing more", text);
  return 0;
}

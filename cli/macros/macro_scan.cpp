#include "cli/macros/macro_scan.h"

#include <optional>

#include "cli/macros/markup_tag.h"
#include "text/whitespace.h"

namespace solvane::cli {
namespace {

bool IsMacroNameUnit(char16_t ch) {
  return ch >= u' ' && !text::IsWhiteSpace(ch) && ch != u'%' && ch != u'<' && ch != u'>' && ch != u'&';
}

// The two ways a token is written: raw, and escaped as HTML text.
struct STokenMarks {
  std::u16string_view open;
  std::u16string_view closeAfterPercent;
};
constexpr STokenMarks kRawMarks{u"<%", u">"};
constexpr STokenMarks kEscapedMarks{u"&lt;%", u"&gt;"};

// The token that opens at text[nBegin] with the marks' opening, if the rest of it follows: its name, the
// "%", then the closing, with tags anywhere after the opening when bTags.
std::optional<SMacroToken> TokenAt(std::u16string_view text, std::size_t nBegin, const STokenMarks& marks, bool bTags) {
  std::u16string strName;
  bool bMarkup = false;
  bool bOtherMarkup = false;
  std::size_t nOpenSpans = 0;
  bool bPercent = false;
  for (std::size_t n = nBegin + marks.open.size(); n < text.size();) {
    const char16_t ch = text[n];
    if (bTags && ch == u'<') {
      const SMarkupTag tag = ReadMarkupTag(text, n);
      if (tag.nLength == 0) return std::nullopt;
      bMarkup = true;
      if (tag.kind == MarkupTagKind::ProofingStart) {
        ++nOpenSpans;
      } else if (tag.kind == MarkupTagKind::ProofingEnd && nOpenSpans > 0) {
        --nOpenSpans;
      } else {
        bOtherMarkup = true;  // any other tag, or a </span> of a span opened before the token
      }
      n += tag.nLength;
    } else if (bPercent) {
      if (!text.substr(n).starts_with(marks.closeAfterPercent)) return std::nullopt;
      const MacroTokenKind kind = !bMarkup ? MacroTokenKind::Whole
                                  : bOtherMarkup || nOpenSpans > 0 ? MacroTokenKind::Broken
                                                                   : MacroTokenKind::Joined;
      return SMacroToken{u"<%" + strName + u"%>", nBegin, n + marks.closeAfterPercent.size(), kind};
    } else if (IsMacroNameUnit(ch)) {
      strName += ch;
      ++n;
    } else if (ch == u'%' && !strName.empty()) {
      bPercent = true;
      ++n;
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Adds the tokens of the text from nFrom on. With bTags a tag is a unit: a token outside it may hold it,
// and its own text (an attribute's value) is searched on its own, for tokens in one piece, so that no
// token begins inside a tag and ends outside it.
void ScanFrom(std::vector<SMacroToken>& arrTokens, std::u16string_view text, std::size_t nFrom, bool bEscaped,
              bool bTags) {
  std::size_t n = nFrom;
  while ((n = text.find_first_of(u"<&", n)) != std::u16string_view::npos) {
    const std::u16string_view rest = text.substr(n);
    const STokenMarks* pMarks = rest.starts_with(kRawMarks.open)                    ? &kRawMarks
                                : bEscaped && rest.starts_with(kEscapedMarks.open) ? &kEscapedMarks
                                                                                   : nullptr;
    if (std::optional<SMacroToken> token = pMarks != nullptr ? TokenAt(text, n, *pMarks, bTags) : std::nullopt) {
      n = token->nEnd;
      arrTokens.push_back(std::move(*token));
      continue;
    }
    const SMarkupTag tag = bTags && text[n] == u'<' ? ReadMarkupTag(text, n) : SMarkupTag{};
    if (tag.nLength > 0) {
      ScanFrom(arrTokens, text.substr(0, n + tag.nLength), n + 1, bEscaped, false);
      n += tag.nLength;
    } else {
      ++n;
    }
  }
}

}  // namespace

std::vector<SMacroToken> ScanMacroTokens(std::u16string_view text, bool bHtml) {
  std::vector<SMacroToken> arrTokens;
  ScanFrom(arrTokens, text, 0, bHtml, bHtml);
  return arrTokens;
}

std::u16string_view MacroName(std::u16string_view plainToken) {
  return plainToken.size() >= 4 ? plainToken.substr(2, plainToken.size() - 4) : std::u16string_view();
}

std::u16string EscapedMacroForm(std::u16string_view plainToken) {
  return u"&lt;%" + std::u16string(MacroName(plainToken)) + u"%&gt;";
}

}  // namespace solvane::cli

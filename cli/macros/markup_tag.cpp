#include "cli/macros/markup_tag.h"

#include <algorithm>

#include "text/fold.h"

namespace solvane::cli {
namespace {

bool IsTagLetter(char16_t ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }

// The white space that separates the parts of a tag.
bool IsTagSpace(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f'; }

// Tag and attribute names, and the class values Word writes, compare without regard to A-Z case.
bool SameNameAZ(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) { return text::LowerAZ(x) == text::LowerAZ(y); });
}

bool IsProofingClass(std::u16string_view value) { return SameNameAZ(value, u"SpellE") || SameNameAZ(value, u"GramE"); }

}  // namespace

SMarkupTag ReadMarkupTag(std::u16string_view text, std::size_t nAt) {
  const std::u16string_view rest = text.substr(nAt);
  const SMarkupTag cutShort{rest.size(), MarkupTagKind::Other};
  if (rest.starts_with(u"<!--")) {
    const std::size_t nClose = rest.find(u"-->", 4);
    return nClose == std::u16string_view::npos ? cutShort : SMarkupTag{nClose + 3, MarkupTagKind::Other};
  }
  const bool bEndTag = rest.starts_with(u"</");
  std::size_t n = bEndTag ? 2 : 1;
  if (n >= rest.size() || !(IsTagLetter(rest[n]) || (!bEndTag && (rest[n] == u'!' || rest[n] == u'?')))) return {};
  const std::size_t nName = n;
  while (n < rest.size() && !IsTagSpace(rest[n]) && rest[n] != u'/' && rest[n] != u'>') ++n;
  const std::u16string_view name = rest.substr(nName, n - nName);

  // The attributes, read as HTML reads them, so that a ">" inside a quoted value does not end the tag.
  const auto skipSpaces = [&] {
    while (n < rest.size() && IsTagSpace(rest[n])) ++n;
  };
  std::size_t nAttributes = 0;
  bool bProofingClass = false;
  for (;;) {
    while (n < rest.size() && (IsTagSpace(rest[n]) || rest[n] == u'/')) ++n;
    if (n >= rest.size()) return cutShort;
    if (rest[n] == u'>') break;
    const std::size_t nAttribute = n;
    do ++n;
    while (n < rest.size() && !IsTagSpace(rest[n]) && rest[n] != u'/' && rest[n] != u'>' && rest[n] != u'=');
    const std::u16string_view attribute = rest.substr(nAttribute, n - nAttribute);
    std::u16string_view value;
    skipSpaces();
    if (n < rest.size() && rest[n] == u'=') {
      ++n;
      skipSpaces();
      if (n >= rest.size()) return cutShort;
      if (rest[n] == u'"' || rest[n] == u'\'') {
        const std::size_t nClose = rest.find(rest[n], n + 1);
        if (nClose == std::u16string_view::npos) return cutShort;
        value = rest.substr(n + 1, nClose - n - 1);
        n = nClose + 1;
      } else {
        const std::size_t nValue = n;
        while (n < rest.size() && !IsTagSpace(rest[n]) && rest[n] != u'>') ++n;
        value = rest.substr(nValue, n - nValue);
      }
    }
    ++nAttributes;
    bProofingClass = SameNameAZ(attribute, u"class") && IsProofingClass(value);
  }
  const SMarkupTag tag{n + 1, MarkupTagKind::Other};
  if (!SameNameAZ(name, u"span")) return tag;
  if (bEndTag && nAttributes == 0) return {tag.nLength, MarkupTagKind::ProofingEnd};
  if (!bEndTag && nAttributes == 1 && bProofingClass) return {tag.nLength, MarkupTagKind::ProofingStart};
  return tag;
}

}  // namespace solvane::cli

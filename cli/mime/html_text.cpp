#include "cli/mime/html_text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "text/fold.h"
#include "text/whitespace.h"

namespace solvane::cli {
namespace {

constexpr std::array<std::pair<std::u16string_view, char16_t>, 9> kNamedReferences{{
    {u"amp", u'&'},
    {u"lt", u'<'},
    {u"gt", u'>'},
    {u"quot", u'"'},
    {u"apos", u'\''},
    {u"nbsp", u'\u00A0'},
    {u"copy", u'\u00A9'},
    {u"reg", u'\u00AE'},
    {u"hellip", u'\u2026'},
}};

// Tags after which the text goes on on a new line.
constexpr std::array<std::u16string_view, 12> kLineTags{u"br", u"p", u"/p", u"div", u"/div", u"li",
                                                         u"h1", u"h2", u"h3", u"/h1", u"/h2", u"/h3"};

// Tags that start a line of their own unless the text is already at a line's start, so that a table's
// rows stand on consecutive lines.
constexpr std::array<std::u16string_view, 4> kRowTags{u"tr", u"/tr", u"table", u"/table"};

// Tags that start a table cell, which a tab keeps apart from the cell before it in the row.
constexpr std::array<std::u16string_view, 2> kCellTags{u"td", u"th"};

// Elements whose content is not text to read.
constexpr std::array<std::u16string_view, 3> kHiddenElements{u"head", u"style", u"script"};

bool EqualsFolded(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t n = 0; n < a.size(); ++n) {
    if (text::LowerAZ(a[n]) != text::LowerAZ(b[n])) return false;
  }
  return true;
}

// The tag's name, with a leading '/' for an end tag.
std::u16string_view TagName(std::u16string_view tag) {
  std::size_t nEnd = !tag.empty() && tag.front() == u'/' ? 1 : 0;
  while (nEnd < tag.size() && !text::IsWhiteSpace(tag[nEnd]) && tag[nEnd] != u'/' && tag[nEnd] != u'>') ++nEnd;
  return tag.substr(0, nEnd);
}

template <std::size_t N>
bool IsOneOf(std::u16string_view name, const std::array<std::u16string_view, N>& names) {
  for (std::u16string_view candidate : names) {
    if (EqualsFolded(name, candidate)) return true;
  }
  return false;
}

void AppendCodePoint(std::u16string& out, std::uint32_t code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    out += u'\uFFFD';
  } else if (code >= 0x10000) {
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  } else {
    out += static_cast<char16_t>(code);
  }
}

// Decodes the reference at html[at] == '&' into `out`; the units it took, or nothing when it is none.
std::optional<std::size_t> DecodeReference(std::u16string_view html, std::size_t at, std::u16string& out) {
  const std::size_t nSemicolon = html.find(u';', at);
  if (nSemicolon == std::u16string_view::npos || nSemicolon - at > 32) return std::nullopt;
  const std::u16string_view name = html.substr(at + 1, nSemicolon - at - 1);
  if (name.size() > 1 && name[0] == u'#') {
    const bool bHex = name[1] == u'x' || name[1] == u'X';
    const std::u16string_view digits = name.substr(bHex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t code = 0;
    for (char16_t unit : digits) {
      std::uint32_t digit;
      if (unit >= u'0' && unit <= u'9') {
        digit = unit - u'0';
      } else if (bHex && text::LowerAZ(unit) >= u'a' && text::LowerAZ(unit) <= u'f') {
        digit = text::LowerAZ(unit) - u'a' + 10;
      } else {
        return std::nullopt;
      }
      code = code * (bHex ? 16 : 10) + digit;
      if (code > 0x10FFFF) code = 0x110000;  // stays out of range however long the digits run
    }
    AppendCodePoint(out, code);
    return nSemicolon - at + 1;
  }
  for (const auto& [reference, unit] : kNamedReferences) {
    if (name == reference) {
      out += unit;
      return nSemicolon - at + 1;
    }
  }
  return std::nullopt;
}

// Gathers the text, keeping at most one space between words and no space around line breaks. A cell's
// tab waits, as a space does, for the next word, so a row neither starts nor ends with one and empty
// cells between two others leave a single tab.
class CTextBuilder {
 public:
  void Add(char16_t unit) {
    if (text::IsWhiteSpace(unit) && unit != u'\u00A0') {
      m_bSpace = !AtLineStart();
      return;
    }
    if (m_bCell && !AtLineStart()) {
      m_strText += u'\t';
    } else if (m_bSpace) {
      m_strText += u' ';
    }
    m_bSpace = false;
    m_bCell = false;
    m_strText += unit;
  }
  void Append(std::u16string_view units) {
    for (char16_t unit : units) Add(unit);
  }
  void LineBreak() {
    m_bSpace = false;
    m_bCell = false;
    m_strText += u'\n';
  }
  void EndLine() {
    if (AtLineStart()) return;
    LineBreak();
  }
  void CellBreak() { m_bCell = true; }
  std::u16string Take() {
    const std::u16string_view trimmed = text::TrimWhiteSpace(m_strText);
    return std::u16string(trimmed);
  }

 private:
  bool AtLineStart() const { return m_strText.empty() || m_strText.back() == u'\n'; }

  std::u16string m_strText;
  bool m_bSpace = false;
  bool m_bCell = false;
};

// The position after the end tag of the element `name` whose content starts at `from`; the end of the
// text when it has none.
std::size_t SkipElement(std::u16string_view html, std::size_t from, std::u16string_view name) {
  for (std::size_t nEnd = html.find(u"</", from); nEnd != std::u16string_view::npos; nEnd = html.find(u"</", nEnd + 2)) {
    if (EqualsFolded(TagName(html.substr(nEnd + 2)), name)) {
      const std::size_t nClose = html.find(u'>', nEnd);
      return nClose == std::u16string_view::npos ? html.size() : nClose + 1;
    }
  }
  return html.size();
}

}  // namespace

std::u16string HtmlToText(std::u16string_view html) {
  CTextBuilder text;
  std::size_t n = 0;
  while (n < html.size()) {
    const char16_t unit = html[n];
    if (unit == u'<') {
      const std::size_t nClose = html.find(u'>', n + 1);
      if (nClose == std::u16string_view::npos) break;  // a cut tag ends the text
      const std::u16string_view tag = html.substr(n + 1, nClose - n - 1);
      n = nClose + 1;
      if (tag.empty() || tag.front() == u'!') continue;  // comments and declarations
      const std::u16string_view name = TagName(tag);
      if (IsOneOf(name, kHiddenElements)) {
        n = SkipElement(html, n, name);
      } else if (IsOneOf(name, kLineTags)) {
        text.LineBreak();
      } else if (IsOneOf(name, kRowTags)) {
        text.EndLine();
      } else if (IsOneOf(name, kCellTags)) {
        text.CellBreak();
      }
    } else if (unit == u'&') {
      std::u16string decoded;
      if (const auto taken = DecodeReference(html, n, decoded)) {
        text.Append(decoded);
        n += *taken;
      } else {
        text.Add(unit);
        ++n;
      }
    } else {
      text.Add(unit);
      ++n;
    }
  }
  return text.Take();
}

}  // namespace solvane::cli

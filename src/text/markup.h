#pragma once

#include <string>
#include <string_view>

namespace solvane::text {

// Whether the text holds a character that markup (HTML, XML) would read as markup: & < > ".
constexpr bool HasMarkupCharacters(std::u16string_view text) noexcept {
  return text.find_first_of(u"&<>\"") != std::u16string_view::npos;
}

// Appends the text with & < > " written as entities, so that HTML or an XML attribute reads it as text.
inline void AppendMarkupEscaped(std::u16string& out, std::u16string_view text) {
  for (const char16_t ch : text) {
    switch (ch) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      default: out += ch; break;
    }
  }
}

}  // namespace solvane::text

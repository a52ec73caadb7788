#pragma once

#include <string>
#include <string_view>

namespace solvane::text {

// Bridges to the standard facilities that only take wchar_t text (std::wregex). On Windows wchar_t is a
// UTF-16 code unit and both directions are the identity; on Linux wchar_t is 32 bits wide and each code
// unit is widened on its own, so positions in the wide text are positions in the UTF-16 text.

inline std::wstring WidenUnits(std::u16string_view text) {
  return std::wstring(text.begin(), text.end());
}

// The inverse of WidenUnits. On Linux a value above U+FFFF (which WidenUnits never produces) becomes its
// surrogate pair, and a value beyond U+10FFFF becomes U+FFFD.
inline std::u16string NarrowUnits(std::wstring_view text) {
  std::u16string strNarrow;
  strNarrow.reserve(text.size());
  for (wchar_t wch : text) {
    const auto nValue = static_cast<unsigned long>(wch);
    if (nValue <= 0xFFFF) {
      strNarrow.push_back(static_cast<char16_t>(nValue));
    } else if (nValue <= 0x10FFFF) {
      const unsigned long nOffset = nValue - 0x10000;
      strNarrow.push_back(static_cast<char16_t>(0xD800 + (nOffset >> 10)));
      strNarrow.push_back(static_cast<char16_t>(0xDC00 + (nOffset & 0x3FF)));
    } else {
      strNarrow.push_back(u'\uFFFD');
    }
  }
  return strNarrow;
}

}  // namespace solvane::text

#pragma once

#include <string>
#include <string_view>

namespace solvane::text {

// Case folding limited to the letters A-Z and a-z: every other unit, accented or not, is left alone, so
// folding never depends on a locale and never changes a text's length.

constexpr char16_t LowerAZ(char16_t unit) noexcept {
  return (unit >= u'A' && unit <= u'Z') ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

constexpr char16_t UpperAZ(char16_t unit) noexcept {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

inline std::u16string FoldLowerAZ(std::u16string_view text) {
  std::u16string strFolded(text);
  for (char16_t& unit : strFolded) {
    unit = LowerAZ(unit);
  }
  return strFolded;
}

// The same for UTF-8, byte by byte: no byte of a longer sequence is a letter A-Z.
constexpr char LowerAZ(char ch) noexcept { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch; }

inline std::string FoldLowerAZ(std::string_view text) {
  std::string strFolded(text);
  for (char& ch : strFolded) {
    ch = LowerAZ(ch);
  }
  return strFolded;
}

}  // namespace solvane::text

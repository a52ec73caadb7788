#pragma once

#include <cstddef>
#include <string_view>

namespace solvane::text {

// The Unicode White_Space set, fixed here so that trimming gives the same result on every platform
// whatever the C library's locale tables say.
constexpr bool IsWhiteSpace(char16_t unit) noexcept {
  return (unit >= u'\u0009' && unit <= u'\u000D') || unit == u'\u0020' || unit == u'\u0085' ||
         unit == u'\u00A0' || unit == u'\u1680' || (unit >= u'\u2000' && unit <= u'\u200A') ||
         unit == u'\u2028' || unit == u'\u2029' || unit == u'\u202F' || unit == u'\u205F' ||
         unit == u'\u3000';
}

// The text without white space at its end. The result views the argument's storage.
constexpr std::u16string_view TrimWhiteSpaceEnd(std::u16string_view text) noexcept {
  std::size_t nEnd = text.size();
  while (nEnd > 0 && IsWhiteSpace(text[nEnd - 1])) {
    --nEnd;
  }
  return text.substr(0, nEnd);
}

// The text without white space at either end. The result views the argument's storage.
constexpr std::u16string_view TrimWhiteSpace(std::u16string_view text) noexcept {
  text = TrimWhiteSpaceEnd(text);
  std::size_t nStart = 0;
  while (nStart < text.size() && IsWhiteSpace(text[nStart])) {
    ++nStart;
  }
  return text.substr(nStart);
}

}  // namespace solvane::text

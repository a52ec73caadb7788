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

// The same for well-formed UTF-8: every white space character is below U+10000, so a sequence of four
// bytes never is one.
namespace detail {
constexpr bool IsUtf8WhiteSpace(std::string_view sequence) noexcept {
  const auto byte = [&](std::size_t n) { return static_cast<char16_t>(static_cast<unsigned char>(sequence[n])); };
  switch (sequence.size()) {
    case 1: return IsWhiteSpace(byte(0));
    case 2: return IsWhiteSpace(static_cast<char16_t>((byte(0) & 0x1F) << 6 | (byte(1) & 0x3F)));
    case 3: return IsWhiteSpace(static_cast<char16_t>((byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F)));
    default: return false;
  }
}
constexpr bool IsUtf8Continuation(char ch) noexcept { return (static_cast<unsigned char>(ch) & 0xC0) == 0x80; }
}  // namespace detail

constexpr std::string_view TrimWhiteSpaceUtf8(std::string_view text) noexcept {
  while (!text.empty()) {
    std::size_t nStart = text.size() - 1;
    while (nStart > 0 && detail::IsUtf8Continuation(text[nStart])) --nStart;
    if (!detail::IsUtf8WhiteSpace(text.substr(nStart))) break;
    text = text.substr(0, nStart);
  }
  while (!text.empty()) {
    std::size_t nEnd = 1;
    while (nEnd < text.size() && detail::IsUtf8Continuation(text[nEnd])) ++nEnd;
    if (!detail::IsUtf8WhiteSpace(text.substr(0, nEnd))) break;
    text = text.substr(nEnd);
  }
  return text;
}

}  // namespace solvane::text

#pragma once

// File contents for tests: single bytes, or UTF-16 in either byte order with or without its mark.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace solvane {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Utf16(std::u16string_view text, bool bigEndian, bool mark = true) {
  Bytes bytes;
  if (mark) bytes = bigEndian ? Bytes{0xFE, 0xFF} : Bytes{0xFF, 0xFE};
  for (char16_t c : text) {
    const auto low = static_cast<std::uint8_t>(c & 0xFF);
    const auto high = static_cast<std::uint8_t>(c >> 8);
    bytes.push_back(bigEndian ? high : low);
    bytes.push_back(bigEndian ? low : high);
  }
  return bytes;
}

// The form of the files the product writes: little-endian and unmarked.
inline Bytes Utf16Le(std::u16string_view text) { return Utf16(text, false, false); }

inline Bytes Single(const std::string& text, Bytes mark = {}) {
  mark.insert(mark.end(), text.begin(), text.end());
  return mark;
}

inline Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace solvane

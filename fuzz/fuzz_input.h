#pragma once

// What the fuzz targets share: reading texts out of the fuzzer's bytes, and failing loudly when a
// property does not hold (libFuzzer keeps the input that aborted).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "text/utf8.h"

namespace solvane::fuzz {

[[noreturn]] inline void Fail(const char* property, std::u16string_view detail = {}) {
  std::fprintf(stderr, "property broken: %s [%s]\n", property, text::ToUtf8(detail).c_str());
  std::abort();
}

inline void Require(bool holds, const char* property, std::u16string_view detail = {}) {
  if (!holds) Fail(property, detail);
}

// Consumes the fuzzer's bytes front to back.
class CInput {
 public:
  explicit CInput(std::span<const std::uint8_t> bytes) : m_arrBytes(bytes) {}

  bool Empty() const { return m_arrBytes.empty(); }

  std::uint8_t Byte() {
    if (m_arrBytes.empty()) return 0;
    const std::uint8_t byte = m_arrBytes.front();
    m_arrBytes = m_arrBytes.subspan(1);
    return byte;
  }

  // Up to nMax units of text that draws most units from `alphabet` so that the interesting characters
  // meet often: a byte below 0xF0 picks a character of the alphabet, a byte 0xF0 and up takes the next
  // two bytes as any code unit. A 0x00 byte ends the text early, so one input holds several texts.
  std::u16string Text(std::u16string_view alphabet, std::size_t nMax) {
    std::u16string text;
    while (!m_arrBytes.empty() && text.size() < nMax) {
      const std::uint8_t byte = Byte();
      if (byte == 0) break;
      if (byte >= 0xF0) {
        const std::uint8_t high = Byte();
        text.push_back(static_cast<char16_t>(high << 8 | Byte()));
      } else {
        text.push_back(alphabet[byte % alphabet.size()]);
      }
    }
    return text;
  }

  std::span<const std::uint8_t> Rest() const { return m_arrBytes; }

 private:
  std::span<const std::uint8_t> m_arrBytes;
};

}  // namespace solvane::fuzz

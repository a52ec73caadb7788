#include "text/utf8.h"

#include <cstddef>
#include <cstdint>

namespace solvane::text {
namespace {

constexpr bool IsLeadSurrogate(char16_t unit) noexcept { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool IsTrailSurrogate(char16_t unit) noexcept { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendCodePoint(std::string& out, std::uint32_t nCode) {
  auto push = [&out](std::uint32_t nByte) { out.push_back(static_cast<char>(static_cast<unsigned char>(nByte))); };
  if (nCode < 0x80) {
    push(nCode);
  } else if (nCode < 0x800) {
    push(0xC0 | (nCode >> 6));
    push(0x80 | (nCode & 0x3F));
  } else if (nCode < 0x10000) {
    push(0xE0 | (nCode >> 12));
    push(0x80 | ((nCode >> 6) & 0x3F));
    push(0x80 | (nCode & 0x3F));
  } else {
    push(0xF0 | (nCode >> 18));
    push(0x80 | ((nCode >> 12) & 0x3F));
    push(0x80 | ((nCode >> 6) & 0x3F));
    push(0x80 | (nCode & 0x3F));
  }
}

void AppendUnits(std::u16string& out, std::uint32_t nCode) {
  if (nCode < 0x10000) {
    out.push_back(static_cast<char16_t>(nCode));
  } else {
    const std::uint32_t nOffset = nCode - 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (nOffset >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (nOffset & 0x3FF)));
  }
}

// The sequence a lead byte starts: its length and the range its second byte must fall in. The ranges
// exclude overlong forms and values above U+10FFFF; after ED they admit the surrogates (A0..BF), which
// is what makes the encoding generalized.
struct SLead {
  std::size_t nLength;    // 0: the byte starts no sequence
  std::uint32_t nBits;    // the value bits the lead byte carries
  unsigned char nSecondLow;
  unsigned char nSecondHigh;
};

constexpr SLead ClassifyLead(unsigned char nByte) noexcept {
  if (nByte < 0x80) return {1, nByte, 0, 0};
  if (nByte < 0xC2) return {0, 0, 0, 0};
  if (nByte < 0xE0) return {2, nByte & 0x1Fu, 0x80, 0xBF};
  if (nByte == 0xE0) return {3, 0, 0xA0, 0xBF};
  if (nByte < 0xF0) return {3, nByte & 0x0Fu, 0x80, 0xBF};
  if (nByte == 0xF0) return {4, 0, 0x90, 0xBF};
  if (nByte < 0xF4) return {4, nByte & 0x07u, 0x80, 0xBF};
  if (nByte == 0xF4) return {4, 4, 0x80, 0x8F};
  return {0, 0, 0, 0};
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (IsLeadSurrogate(unit) && i + 1 < text.size() && IsTrailSurrogate(text[i + 1])) {
      const std::uint32_t nCode = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) +
                                  (static_cast<std::uint32_t>(text[i + 1]) - 0xDC00);
      AppendCodePoint(out, nCode);
      ++i;
    } else {
      AppendCodePoint(out, unit);  // an unpaired surrogate takes the three-byte form like any BMP unit
    }
  }
  return out;
}

std::u16string FromUtf8(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const SLead lead = ClassifyLead(static_cast<unsigned char>(bytes[i]));
    if (lead.nLength == 0) {
      out.push_back(u'\uFFFD');
      ++i;
      continue;
    }
    std::uint32_t nCode = lead.nBits;
    std::size_t nTaken = 1;
    while (nTaken < lead.nLength && i + nTaken < bytes.size()) {
      const auto nByte = static_cast<unsigned char>(bytes[i + nTaken]);
      const unsigned char nLow = nTaken == 1 ? lead.nSecondLow : 0x80;
      const unsigned char nHigh = nTaken == 1 ? lead.nSecondHigh : 0xBF;
      if (nByte < nLow || nByte > nHigh) {
        break;
      }
      nCode = (nCode << 6) | (nByte & 0x3Fu);
      ++nTaken;
    }
    if (nTaken == lead.nLength) {
      AppendUnits(out, nCode);
    } else {
      out.push_back(u'\uFFFD');  // the valid prefix is one maximal ill-formed subsequence
    }
    i += nTaken;
  }
  return out;
}

}  // namespace solvane::text

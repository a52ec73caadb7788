#pragma once

// What the macro fuzz targets make texts of: pieces of the macro tokens and the markup characters, one
// per byte, so that tokens, near misses and tokens cut by other text all come up often.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "fuzz_input.h"

namespace solvane::fuzz {

inline constexpr std::u16string_view kMacroPieces[] = {
    u"<%", u"%>", u"RECIPIENT_", u"FULL_", u"FIRST_", u"LAST_", u"NAME", u"DISTRIBUTION_LIST_", u"EMAIL_",
    u"ADDRESS", u"&lt;%", u"%&gt;", u"<span class=GramE>", u"%</span>", u"&gt;", u"&", u"<", u">", u"\"", u" ", u"x", u"name",
};

// Up to nMax pieces, one per byte; a 0x00 byte ends the text, so one input holds several texts.
inline std::u16string TextOfMacroPieces(CInput& input, std::size_t nMax) {
  std::u16string text;
  for (std::size_t i = 0; i < nMax && !input.Empty(); ++i) {
    const std::uint8_t byte = input.Byte();
    if (byte == 0) break;
    text += kMacroPieces[byte % std::size(kMacroPieces)];
  }
  return text;
}

}  // namespace solvane::fuzz

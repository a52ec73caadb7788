#pragma once

// The Q encoding of RFC 2047 encoded words, as this front end writes it: GMime's own encoded words do not
// always read back as they were written, so the reader and the writer make some of them here.

#include <string>
#include <string_view>

namespace solvane::cli {

// Appends `bytes` as the encoded text of a Q word: letters and digits stay, a blank is '_', every other
// byte is "=XX", so that the text holds nothing a header or an encoded word gives a meaning to.
inline void AppendQEncoded(std::string& strOut, std::string_view bytes) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : bytes) {
    const unsigned char byte = static_cast<unsigned char>(ch);
    if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) {
      strOut += ch;
    } else if (byte == ' ') {
      strOut += '_';
    } else {
      strOut += {'=', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
}

}  // namespace solvane::cli

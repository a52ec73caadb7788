/*
 * Splits units by mask and shift, independent of the machine's byte order: U+20AC gives AC 20.
 */
#include "text/utf16le.h"

namespace solvane::text {

std::vector<std::byte> ToUtf16LeBytes(std::u16string_view text) {
  std::vector<std::byte> bytes;
  bytes.reserve(2 * text.size());
  for (char16_t unit : text) {
    bytes.push_back(static_cast<std::byte>(unit & 0xFF));
    bytes.push_back(static_cast<std::byte>(unit >> 8));
  }
  return bytes;
}

}  // namespace solvane::text

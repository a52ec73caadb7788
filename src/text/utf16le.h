#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace solvane::text {

// The code units as little-endian byte pairs, low byte first, with no byte-order mark: the form of the
// text files the product writes.
std::vector<std::byte> ToUtf16LeBytes(std::u16string_view text);

}  // namespace solvane::text

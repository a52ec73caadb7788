#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace solvane {

// The delay typed into the Options window, read from its last character to its first: commas and full
// stops are skipped (the spin control writes thousands separators), each digit adds digit x place, and
// place grows tenfold after every digit. An empty text is 0. Nothing when the text holds any other
// character, or when its value does not fit a signed 32-bit number; leading zeros never make a value
// that fits overflow.
std::optional<std::int32_t> ParseDelayField(std::u16string_view text);

}  // namespace solvane

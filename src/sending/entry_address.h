#pragma once

#include <string>
#include <string_view>

namespace solvane {

// The normalised address of one recipient or list member: the last address in its address text
// (trimmed), or, when that text holds none, the last one in its display name. Empty when the address
// text is empty (the display name is then not searched) or neither text holds an address.
std::u16string ExtractEntryAddress(std::u16string_view addressText, std::u16string_view displayName);

}  // namespace solvane

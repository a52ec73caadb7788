#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace solvane::cli {

// The addresses of the FAILED rows of a saved send report (UTF-16 little-endian lines of status, tab,
// text, tab): each such row's text is the recipient's full name, " (", the address, ") - " and the
// reason. Addresses come back A-Z folded, as the recipient list keeps them. Throws CBadInput for bytes
// that are not a report.
std::unordered_set<std::u16string> FailedAddresses(std::string_view reportBytes);

// The address in a row's text "Full Name (address) - reason", as a view into it; empty when it has none.
std::u16string_view RowAddress(std::u16string_view text);

}  // namespace solvane::cli

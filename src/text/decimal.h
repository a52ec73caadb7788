#pragma once

#include <cstdint>
#include <string>

namespace solvane::text {

// The number in decimal digits, with a leading "-" when negative (for labels such as "Total: 12").
std::u16string ToDecimal(std::int64_t nValue);

// Appends the same digits to a text, so a caller that formats often can reuse its buffer.
void AppendDecimal(std::u16string& text, std::int64_t nValue);

}  // namespace solvane::text

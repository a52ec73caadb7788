#pragma once

#include <cstddef>
#include <string_view>

namespace solvane::text {

// Searches compare code units one by one: no locale, no case folding, no normalisation, and a surrogate
// is a unit like any other.

inline constexpr std::size_t kNotFound = std::u16string_view::npos;

// First occurrence at or after `from`; kNotFound when there is none.
constexpr std::size_t FindFirst(std::u16string_view text, char16_t unit, std::size_t from = 0) noexcept {
  return text.find(unit, from);
}

constexpr std::size_t FindFirst(std::u16string_view text, std::u16string_view needle,
                                std::size_t from = 0) noexcept {
  return text.find(needle, from);
}

// Last occurrence that starts at or before `from` (the whole text by default); kNotFound when there is none.
constexpr std::size_t FindLast(std::u16string_view text, char16_t unit, std::size_t from = kNotFound) noexcept {
  return text.rfind(unit, from);
}

constexpr std::size_t FindLast(std::u16string_view text, std::u16string_view needle,
                               std::size_t from = kNotFound) noexcept {
  return text.rfind(needle, from);
}

}  // namespace solvane::text

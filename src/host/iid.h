/*
 * Turns the text form of interface identifiers into comparable values and defines the constants
 * that each interface's kIid refers to. ParseIid checks the length and dashes, then has HexField
 * read each group digit by digit through HexDigit. All of it is constexpr, so the constants below
 * are computed during compilation.
 */
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace solvane::host {

// An interface identifier (a GUID), laid out as COM lays it out.
struct Iid {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::array<std::uint8_t, 8> Data4{};

  // Compares all four fields; Implements::QueryInterface relies on this to match a requested
  // interface against each kIid.
  friend constexpr bool operator==(const Iid&, const Iid&) = default;
};

namespace detail {

constexpr std::uint32_t HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return static_cast<std::uint32_t>(ch - '0');
  if (ch >= 'a' && ch <= 'f') return static_cast<std::uint32_t>(ch - 'a' + 10);
  if (ch >= 'A' && ch <= 'F') return static_cast<std::uint32_t>(ch - 'A' + 10);
  throw std::invalid_argument("interface identifier: not a hexadecimal digit");
}

// Takes the most significant digit first: "C0" gives 12, then (12 << 4) | 0 = 192. The caller must
// keep the range inside the text, since the indexing is unchecked, and ask for at most 8 digits,
// because further ones would shift the leading digits out of the 32 bits.
constexpr std::uint32_t HexField(std::string_view text, std::size_t nAt, std::size_t nDigits) {
  std::uint32_t nValue = 0;
  for (std::size_t i = 0; i < nDigits; ++i) {
    nValue = (nValue << 4) | HexDigit(text[nAt + i]);
  }
  return nValue;
}

}  // namespace detail

// Reads the registry form "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" (no braces). A malformed text throws,
// which makes a constant initialised from it fail to compile.
constexpr Iid ParseIid(std::string_view text) {
  // The length is tested first, so the indexing after it stays in range. A dash anywhere else is
  // rejected later by HexDigit.
  if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-') {
    throw std::invalid_argument("interface identifier: expected xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx");
  }
  Iid iid;
  iid.Data1 = detail::HexField(text, 0, 8);
  iid.Data2 = static_cast<std::uint16_t>(detail::HexField(text, 9, 4));
  iid.Data3 = static_cast<std::uint16_t>(detail::HexField(text, 14, 4));
  // Offsets of the byte pairs: 19 and 21 lie in the fourth group, then the dash at 23 is skipped
  // and the last group runs from 24 to 35. For kIID_IUnknown the first pair gives 0xC0 and the
  // last 0x46.
  constexpr std::array<std::size_t, 8> kByteAt{19, 21, 24, 26, 28, 30, 32, 34};
  for (std::size_t i = 0; i < kByteAt.size(); ++i) {
    iid.Data4[i] = static_cast<std::uint8_t>(detail::HexField(text, kByteAt[i], 2));
  }
  return iid;
}

// COM's own interfaces.
inline constexpr Iid kIID_IUnknown = ParseIid("00000000-0000-0000-C000-000000000046");
inline constexpr Iid kIID_IDispatch = ParseIid("00020400-0000-0000-C000-000000000046");
inline constexpr Iid kIID_IConnectionPointContainer = ParseIid("B196B284-BAB4-101A-B69C-00AA00341D07");

// Outlook's object model.
inline constexpr Iid kIID_Application = ParseIid("00063001-0000-0000-C000-000000000046");
inline constexpr Iid kIID_Inspector = ParseIid("00063005-0000-0000-C000-000000000046");
inline constexpr Iid kIID_MailItem = ParseIid("00063034-0000-0000-C000-000000000046");
inline constexpr Iid kIID_ContactItem = ParseIid("00063021-0000-0000-C000-000000000046");

// Office's command bars.
inline constexpr Iid kIID_CommandBars = ParseIid("000C0302-0000-0000-C000-000000000046");
inline constexpr Iid kIID_CommandBar = ParseIid("000C0304-0000-0000-C000-000000000046");
inline constexpr Iid kIID_CommandBarControls = ParseIid("000C0306-0000-0000-C000-000000000046");
inline constexpr Iid kIID_CommandBarControl = ParseIid("000C0308-0000-0000-C000-000000000046");
inline constexpr Iid kIID_CommandBarButton = ParseIid("000C030E-0000-0000-C000-000000000046");

// Event interfaces.
inline constexpr Iid kIID_ApplicationEvents = ParseIid("0006304E-0000-0000-C000-000000000046");
inline constexpr Iid kIID_InspectorsEvents = ParseIid("00063079-0000-0000-C000-000000000046");
inline constexpr Iid kIID_InspectorEvents = ParseIid("0006307D-0000-0000-C000-000000000046");
inline constexpr Iid kIID_CommandBarButtonEvents = ParseIid("000C0351-0000-0000-C000-000000000046");

}  // namespace solvane::host

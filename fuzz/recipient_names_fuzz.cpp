// The rules that make a record's texts: address normalisation, the display-name rule and the text-entry
// name rule, each checked against what its result must look like rather than against a second copy of
// the rule.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_input.h"
#include "sending/recipient_names.h"
#include "text/whitespace.h"

namespace solvane::fuzz {
namespace {

bool IsAZ(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }

// The length is compared first because the loop indexes both strings with the same position. The
// expected unit is worked out here by plain arithmetic, so "Z" (90) must become "z" (122), while a
// letter outside A-Z such as U+00C4 must stay as it is.
void CheckNormalise(const std::u16string& address) {
  const std::u16string strNormal = NormaliseAddress(address);
  Require(strNormal.size() == address.size(), "normalising keeps the length", address);
  for (std::size_t i = 0; i < address.size(); ++i) {
    const char16_t expected = IsAZ(address[i]) ? static_cast<char16_t>(address[i] + 32) : address[i];
    Require(strNormal[i] == expected, "only A-Z change, each to its a-z", address);
  }
}

// The text before the first "@" when that is not the first unit; empty otherwise.
std::u16string_view LocalPart(std::u16string_view address) {
  const std::size_t nAt = address.find(u'@');
  return nAt == std::u16string_view::npos || nAt == 0 ? std::u16string_view() : address.substr(0, nAt);
}

void CheckDisplayName(const std::u16string& raw, const std::u16string& address) {
  const std::u16string strName = DisplayFullName(raw, address);
  const std::u16string_view localPart = LocalPart(address);
  const std::u16string_view trimmed = text::TrimWhiteSpace(raw);
  // A result equal to the local part may come from the address instead of the display name. It
  // then need not be trimmed or occur in the raw text: " a@x" has the local part " a", with its
  // blank.
  if (strName != localPart) {
    Require(text::TrimWhiteSpace(strName) == strName, "a name from the display name is trimmed", raw);
    Require(raw.find(strName) != std::u16string::npos, "a name from the display name is part of it", raw);
  }
  if (!trimmed.empty() && trimmed.back() != u')' && trimmed != address) {
    Require(strName == trimmed, "a name without a closing parenthesis is only trimmed", raw);
  }
  // A name followed by a parenthesis that holds an "@" somewhere before its end loses the parenthesis.
  const std::u16string_view name = text::TrimWhiteSpace(trimmed.substr(0, trimmed.find(u'(')));
  if (!name.empty() && name != address) {
    // The added "x" keeps an "@" at the end of the address from being the last unit inside the
    // parentheses: "a@" gives "(a@x)". Addresses with parentheses of their own are left out below,
    // so the added pair is the only one after the name.
    const std::u16string strDecorated = std::u16string(name) + u" (" + address + u"x)";
    if (address.find(u'@') != std::u16string::npos && address.find_first_of(u"()") == std::u16string::npos) {
      Require(DisplayFullName(strDecorated, address) == name, "a trailing address in parentheses is cut off",
              strDecorated);
    }
  }
}

void CheckTextEntry(const std::u16string& address) {
  const STextEntryNames names = TextEntryNames(address);
  Require(names.FullName == LocalPart(address), "the full name is the text before the first @", address);
  const std::u16string_view full = names.FullName;
  Require(full.starts_with(names.FirstName), "the first name starts the full name", address);
  Require(full.ends_with(names.LastName), "the last name ends the full name", address);
  if (names.FirstName != full) {
    // The prefix check above and the inequality make the first name strictly shorter, so the index
    // is in range. For "a b c" it is "a", and unit 1 is the space.
    Require(names.FirstName.find(u' ') == std::u16string::npos && !names.FirstName.empty() &&
                full[names.FirstName.size()] == u' ',
            "a first name shorter than the full name ends at its first space", address);
  }
  if (names.LastName != full) {
    // The last name is a strictly shorter suffix, so the subtraction cannot wrap: for "a b c" it
    // gives 5 - 1 - 1 = 3, the last space. An empty last name is accepted when the full name ends
    // in a space.
    Require(names.LastName.find(u' ') == std::u16string::npos && full[full.size() - names.LastName.size() - 1] == u' ',
            "a last name shorter than the full name starts after its last space", address);
  }
  // Searching from unit 1 ignores a leading space, so " a" counts as undivided. An empty full name
  // also lands here, since a search starting past the end finds nothing.
  if (full.find(u' ', 1) == std::u16string_view::npos) {
    Require(names.FirstName == full && names.LastName == full, "a full name without an inner space is all three",
            address);
  }
}

}  // namespace
}  // namespace solvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace solvane::fuzz;
  CInput input({data, size});
  const std::u16string_view alphabet = u"aZ@ ().x\t\u00A0\u00C4\u3000";
  // The display name is read first, and a 0x00 byte hands the remaining bytes to the address. Byte
  // 14 picks "@", as 14 % 12 is 2.
  const std::u16string raw = input.Text(alphabet, 4096);
  const std::u16string address = input.Text(alphabet, 4096);
  CheckNormalise(address);
  const std::u16string strNormal = solvane::NormaliseAddress(address);
  CheckDisplayName(raw, strNormal);
  CheckTextEntry(strNormal);
  return 0;
}

#pragma once

#include <string>
#include <string_view>

namespace solvane {

// The rules that turn what a producer found into the texts of a record. All work on code units.

// The address with A-Z folded to a-z; nothing else changes (no other letter, no trimming).
std::u16string NormaliseAddress(std::u16string_view address);

// FullName for a recipient of a message. The raw display name is trimmed of white space; a trailing
// parenthesis holding an address ("John Smith (john@example.com)") is cut off; then the address-prefix
// rule applies.
std::u16string DisplayFullName(std::u16string_view rawDisplayName, std::u16string_view emailAddress);

// The address-prefix rule: a name that is empty, or equal to the address, is replaced by the address's
// text before its first "@" when that "@" is not the first unit. Returns a view of one of the arguments.
std::u16string_view AddressPrefixName(std::u16string_view name, std::u16string_view emailAddress) noexcept;

// A full name cut at its spaces (U+0020 only): the first name is the text before the first space, the
// last name the text after the last space; when the space in question is missing or is the first unit,
// that name is the whole full name. Views of the argument.
struct SNameSplit {
  std::u16string_view FirstName;
  std::u16string_view LastName;
};
SNameSplit SplitAtSpaces(std::u16string_view fullName) noexcept;

// The names of a text-file entry, derived from its normalised address: FullName is the address's text
// before its first "@" (empty when the address starts with "@"), cut by SplitAtSpaces.
struct STextEntryNames {
  std::u16string FullName;
  std::u16string FirstName;
  std::u16string LastName;
};
STextEntryNames TextEntryNames(std::u16string_view emailAddress);

}  // namespace solvane

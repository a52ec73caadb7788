/*
 * Derives the name texts of a record from an address and a raw display name, by slicing views of
 * the input and copying them into owned strings last. A message recipient's name is trimmed, loses
 * a trailing address and then passes the address-prefix rule; a text entry takes the local part
 * and splits it at spaces. Nothing is kept between calls, but a returned view is valid only while
 * the text it was cut from lives.
 */
#include "sending/recipient_names.h"

#include <cstddef>

#include "text/fold.h"
#include "text/search.h"
#include "text/whitespace.h"

namespace solvane {
namespace {

// The address's text before its first "@", or empty when the "@" is missing or first.
std::u16string_view LocalPart(std::u16string_view emailAddress) noexcept {
  const std::size_t nAt = text::FindFirst(emailAddress, u'@');
  return (nAt != text::kNotFound && nAt >= 1) ? emailAddress.substr(0, nAt) : std::u16string_view();
}

// Cuts "(...@...)" off the end of a trimmed display name, with the white space before it.
std::u16string_view WithoutTrailingAddress(std::u16string_view name) noexcept {
  if (name.empty() || name.back() != u')') {
    return name;
  }
  const std::size_t nOpen = text::FindLast(name, u'(');
  if (nOpen == text::kNotFound) {
    return name;
  }
  const std::size_t nAt = text::FindFirst(name, u'@', nOpen);
  if (nAt != text::kNotFound && nAt > 0 && nAt < name.size() - 1) {
    return text::TrimWhiteSpaceEnd(name.substr(0, nOpen));
  }
  return name;
}

}  // namespace

std::u16string NormaliseAddress(std::u16string_view address) { return text::FoldLowerAZ(address); }

std::u16string_view AddressPrefixName(std::u16string_view name, std::u16string_view emailAddress) noexcept {
  const std::u16string_view localPart = LocalPart(emailAddress);
  if ((name.empty() || name == emailAddress) && !localPart.empty()) {
    return localPart;
  }
  return name;
}

std::u16string DisplayFullName(std::u16string_view rawDisplayName, std::u16string_view emailAddress) {
  // Trimming comes first because the cut looks for ")" as the very last unit, which trailing white
  // space would hide.
  const std::u16string_view name = WithoutTrailingAddress(text::TrimWhiteSpace(rawDisplayName));
  return std::u16string(AddressPrefixName(name, emailAddress));
}

SNameSplit SplitAtSpaces(std::u16string_view fullName) noexcept {
  // Both names start as the whole text, so "John" gives John twice, while "John van Smith" gives
  // John and Smith and drops the middle.
  SNameSplit split{fullName, fullName};
  const std::size_t nFirst = text::FindFirst(fullName, u' ');
  if (nFirst != text::kNotFound && nFirst >= 1) {
    split.FirstName = fullName.substr(0, nFirst);
  }
  const std::size_t nLast = text::FindLast(fullName, u' ');
  if (nLast != text::kNotFound && nLast >= 1) {
    split.LastName = fullName.substr(nLast + 1);
  }
  return split;
}

STextEntryNames TextEntryNames(std::u16string_view emailAddress) {
  const std::u16string_view fullName = LocalPart(emailAddress);
  const SNameSplit split = SplitAtSpaces(fullName);
  return {std::u16string(fullName), std::u16string(split.FirstName), std::u16string(split.LastName)};
}

}  // namespace solvane

/*
 * Reduces a recipient's two texts to one normalised address, searching the display name only when
 * a non-empty address text holds no match.
 */
#include "sending/entry_address.h"

#include "sending/address_pattern.h"
#include "sending/recipient_names.h"
#include "text/whitespace.h"

namespace solvane {

std::u16string ExtractEntryAddress(std::u16string_view addressText, std::u16string_view displayName) {
  addressText = text::TrimWhiteSpace(addressText);
  if (addressText.empty()) return {};
  std::u16string address = ExtractLastAddress(addressText);
  if (address.empty()) address = ExtractLastAddress(displayName);
  return NormaliseAddress(address);
}

}  // namespace solvane

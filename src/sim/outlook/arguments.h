#pragma once

// Reading the Variant arguments of the object model as Office and Outlook coerce them.

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/status.h"
#include "host/variant.h"

namespace solvane::sim {

// A collection's 1-based index (an integer variant) as a 0-based position below nCount: a variant of
// another kind is status::TypeMismatch, a position outside the collection status::BadIndex.
inline host::Status ToPosition(const host::Variant& index, std::size_t nCount, std::size_t& nPosition) {
  const auto n = index.ToInt();
  if (!n || index.GetKind() == host::Variant::Kind::Bool) return host::status::TypeMismatch;
  if (*n < 1 || static_cast<std::size_t>(*n) > nCount) return host::status::BadIndex;
  nPosition = static_cast<std::size_t>(*n - 1);
  return host::status::Ok;
}

// An optional number: Missing leaves `value` as it is.
inline host::Status OptionalInt(const host::Variant& argument, std::int32_t& value) {
  if (argument.IsMissing()) return host::status::Ok;
  const auto n = argument.ToInt();
  if (!n) return host::status::TypeMismatch;
  value = *n;
  return host::status::Ok;
}

// An optional flag: Missing leaves `value` as it is.
inline host::Status OptionalBool(const host::Variant& argument, bool& value) {
  if (argument.IsMissing()) return host::status::Ok;
  const auto b = argument.ToBool();
  if (!b) return host::status::TypeMismatch;
  value = *b;
  return host::status::Ok;
}

// An optional text: Missing leaves `value` as it is.
inline host::Status OptionalText(const host::Variant& argument, std::u16string& value) {
  if (argument.IsMissing()) return host::status::Ok;
  const std::u16string* pText = argument.AsString();
  if (!pText) return host::status::TypeMismatch;
  value = *pText;
  return host::status::Ok;
}

}  // namespace solvane::sim

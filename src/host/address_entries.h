#pragma once

// Outlook's AddressEntries: the members of a distribution list.

#include <cstdint>

#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"
#include "host/variant.h"

namespace solvane::host {

class IAddressEntry;

class IAddressEntries : public IObject {
 public:
  virtual Status get_Count(std::int32_t& out) = 0;
  // The entry at a 1-based position (an I4 variant).
  virtual Status Item(const Variant& index, Ref<IAddressEntry>& out) = 0;
};

}  // namespace solvane::host

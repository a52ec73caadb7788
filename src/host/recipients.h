#pragma once

// Outlook's Recipients: every recipient of an item, To, Cc and Bcc together.

#include <cstdint>

#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"
#include "host/variant.h"

namespace solvane::host {

class IRecipient;

class IRecipients : public IObject {
 public:
  virtual Status get_Count(std::int32_t& out) = 0;
  // The recipient at a 1-based position (an I4 variant).
  virtual Status Item(const Variant& index, Ref<IRecipient>& out) = 0;
  // Removes the recipient at a 1-based position; the ones behind it move up by one.
  virtual Status Remove(std::int32_t index) = 0;
};

}  // namespace solvane::host

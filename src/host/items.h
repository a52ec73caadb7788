#pragma once

// Outlook's _Items: the items of one folder.

#include <cstdint>

#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"
#include "host/variant.h"

namespace solvane::host {

class IItems : public IObject {
 public:
  virtual Status get_Count(std::int32_t& out) = 0;
  // The item at a 1-based position (an I4 variant); the caller asks it for the interface it needs.
  virtual Status Item(const Variant& index, Ref<IObject>& out) = 0;
};

}  // namespace solvane::host

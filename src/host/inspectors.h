#pragma once

// Outlook's _Inspectors: the open item windows.

#include <cstdint>

#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"
#include "host/variant.h"

namespace solvane::host {

class IInspector;

class IInspectors : public IObject {
 public:
  virtual Status get_Count(std::int32_t& out) = 0;
  // The window at a 1-based position (an I4 variant).
  virtual Status Item(const Variant& index, Ref<IInspector>& out) = 0;
};

}  // namespace solvane::host

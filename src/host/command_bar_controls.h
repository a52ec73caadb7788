#pragma once

// Office's CommandBarControls: the controls of one toolbar.

#include <cstdint>

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"
#include "host/variant.h"

namespace solvane::host {

class ICommandBarControl;

inline constexpr std::int32_t msoControlButton = 1;

class ICommandBarControls : public IObject {
 public:
  static constexpr Iid kIid = kIID_CommandBarControls;

  // A new control; with `before` missing it goes at the end.
  virtual Status Add(const Variant& type, const Variant& id, const Variant& parameter, const Variant& before,
                     const Variant& temporary, Ref<ICommandBarControl>& out) = 0;
};

}  // namespace solvane::host

#pragma once

// Office's CommandBarControl.

#include "host/iid.h"
#include "host/object.h"
#include "host/status.h"

namespace solvane::host {

class ICommandBarControl : public IObject {
 public:
  static constexpr Iid kIid = kIID_CommandBarControl;

  // Runs the control's action as a click would.
  virtual Status Execute() = 0;
};

}  // namespace solvane::host

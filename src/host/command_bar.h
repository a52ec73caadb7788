/*
 * Gives access to one toolbar: its controls come back as a counted reference, and its visibility
 * can be set but not read.
 */
#pragma once

// Office's CommandBar: one toolbar.

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

class ICommandBarControls;

class ICommandBar : public IObject {
 public:
  static constexpr Iid kIid = kIID_CommandBar;

  virtual Status get_Controls(Ref<ICommandBarControls>& out) = 0;
  virtual Status put_Visible(bool value) = 0;
};

}  // namespace solvane::host

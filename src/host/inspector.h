#pragma once

// Outlook's _Inspector: one item window.

#include <cstdint>

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

class ICommandBars;

inline constexpr std::int32_t olDiscard = 1;  // Close: close without saving

class IInspector : public IObject {
 public:
  static constexpr Iid kIid = kIID_Inspector;

  virtual Status get_CommandBars(Ref<ICommandBars>& out) = 0;
  // The item the window shows; the caller asks it for the interface it needs.
  virtual Status get_CurrentItem(Ref<IObject>& out) = 0;
  virtual Status Close(std::int32_t saveMode) = 0;
};

}  // namespace solvane::host

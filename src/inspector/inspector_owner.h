#pragma once

#include "inspector/toolbar_buttons.h"

namespace solvane {

// What a tracked window's object asks of the object that tracks every compose window.
class IInspectorOwner {
 public:
  // Whether one of the tracked windows' objects already holds the click subscription of that button.
  // The host delivers a click to the subscriptions of every button with the clicked button's tag, so
  // one subscription per button serves every window's toolbar, and a second would run the command twice.
  virtual bool HoldsClickSubscription(EToolbarButton button) const = 0;

 protected:
  ~IInspectorOwner() = default;
};

}  // namespace solvane

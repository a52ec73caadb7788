#pragma once

namespace solvane {

// The commands behind the toolbar's three buttons. A click reaches them through whichever toolbar's
// buttons hold the click subscriptions, so each command acts on SAddinState.ActiveInspector, never on
// the window whose button was clicked.
class IToolbarCommands {
 public:
  virtual void OnSendClick() = 0;
  virtual void OnMacroClick() = 0;
  virtual void OnOptionsClick() = 0;

 protected:
  ~IToolbarCommands() = default;
};

}  // namespace solvane

#pragma once

#include <string_view>

#include "ui/ui.h"

namespace solvane::ui {

// A message box of the product, with the product's name as its caption; the pressed button.
inline int Tell(Ui& ui, const Owner& owner, std::u16string_view text, MessageIcon icon,
                MessageButtons buttons = MessageButtons::kOk) {
  return ui.ShowMessageBox({text, u"Solvane", icon, buttons}, owner);
}

}  // namespace solvane::ui

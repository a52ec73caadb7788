#pragma once

#include "host/object.h"
#include "settings/options.h"
#include "ui/ui.h"

namespace solvane {

// Outlook's own Send of `item`: when the option is on and the message would reach more than one
// person, asks whether it should go out as one message to all of them. Yes clears `cancel`; any other
// answer sets it, so the message stays unsent in its window. Without the question `cancel` is left as
// it is, also when the item or its recipients cannot be read.
void OnItemSend(const SOptions& options, ui::Ui& ui, host::IObject* item, bool& cancel);

}  // namespace solvane

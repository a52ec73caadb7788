#pragma once

#include "host/inspector.h"
#include "host/mail_item.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane {

// The window's current item as a mail message; empty when the item cannot be read or is not one.
host::Ref<host::IMailItem> CurrentMailItem(host::IInspector& window);

// Whether the window shows a mail message that has not been sent: only such windows are tracked. A
// window whose item or sent state cannot be read is not one. `mailQuery` receives the outcome of
// asking the current item for the mail interface (success when there was no item to ask).
bool IsComposeWindow(host::IInspector& window, host::Status& mailQuery);

}  // namespace solvane

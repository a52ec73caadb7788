#pragma once

#include <cstdint>

#include "host/status.h"

namespace solvane {

struct SAddinState;

namespace ui {
class Ui;
}

// Executes the built-in control `controlId` on the command bars of state.ActiveInspector, as a click on
// it would (kPasteControlId pastes the clipboard's text at that window's cursor). With no active
// compose window the user is asked to activate one. A window whose command bars cannot be read, or that
// has no such control, is passed over without a message. Returns the error status of FindControl or
// Execute when either fails, which ends the command; otherwise a success status.
host::Status PasteIntoActiveInspector(const SAddinState& state, ui::Ui& ui, std::int32_t controlId);

}  // namespace solvane

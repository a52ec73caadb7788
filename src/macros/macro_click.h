#pragma once

namespace solvane {

struct SAddinState;

namespace ui {
class Ui;
}

// What the "Insert Macro Variables..." button does: asks for a macro in the Insert Macro Variables
// window, puts the chosen macro's text on the clipboard and pastes it into the compose window that is
// active once the window has closed. When the clipboard does not take the text, nothing is pasted (the
// clipboard would give its earlier content, or nothing) and the user is told the macro could not be
// inserted. A host failure of the paste ends the command quietly; nothing escapes to the host.
void OnMacroClick(const SAddinState& state, ui::Ui& ui);

}  // namespace solvane

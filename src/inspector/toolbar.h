#pragma once

#include <array>

#include "host/command_bar_button.h"
#include "host/inspector.h"
#include "host/ref.h"
#include "inspector/toolbar_buttons.h"
#include "ui/ui.h"

namespace solvane {

// Where the buttons of one toolbar are kept, in the order of kToolbarButtons.
using ToolbarButtonSlots = std::array<host::Ref<host::ICommandBarButton>*, kToolbarButtonCount>;

// Gives the window the toolbar "Solvane" with its three buttons, unless the window has it already.
// Each button is kept in its slot as soon as it is made. True when the toolbar was made whole now and
// shown. A step the host refuses ends the work with its error box (none when the command bars cannot
// be read); nothing made so far is undone, so a toolbar that was added is found at the next try.
bool BuildToolbar(host::IInspector& window, ui::Ui& ui, const ToolbarButtonSlots& slots);

}  // namespace solvane

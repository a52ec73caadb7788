#pragma once

// The command bars of an item window, as Office has them:
// - CommandBars.Item finds a toolbar by its name (a String, compared exactly); Add makes a hidden
//   toolbar (a name already in use is status::InvalidArg; without a name it is "Custom n").
// - CommandBarControls.Add makes buttons only (type msoControlButton, no built-in id); `before` is a
//   1-based position.
// - FindControl looks at the window's built-in Paste (id kPasteControlId) and then at its toolbars'
//   buttons (id 1), and gives the first control that matches every argument given; none is no object.
//   Paste's Execute puts the clipboard's text at the cursor of the window's mail item.
// - A click on a button (a user's, or its Execute) raises Click on every connection of every button
//   that has the clicked button's tag, whichever window holds it, in connection order; a button
//   without a tag reaches only its own connections. The buttons of a closed window keep their
//   connections but can no longer be clicked or changed.

#include <memory>
#include <string_view>

#include "host/command_bar_button.h"
#include "host/command_bars.h"
#include "host/ref.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

inline constexpr std::string_view kButtonKind = "CommandBarButton";

host::Ref<host::ICommandBars> MakeCommandBars(const std::shared_ptr<SStore>& spStore,
                                              std::shared_ptr<SInspector> spInspector);
host::Ref<host::ICommandBarButton> MakeButton(const std::shared_ptr<SStore>& spStore,
                                              std::shared_ptr<SButton> spButton);

// A user can click the button: its window is open, its toolbar visible, and it is enabled and visible.
bool IsClickable(SStore& store, const SButton& button);
void RaiseClick(const std::shared_ptr<SStore>& spStore, const SButton& clicked);

}  // namespace solvane::sim

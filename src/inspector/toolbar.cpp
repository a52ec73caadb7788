#include "inspector/toolbar.h"

#include <string_view>
#include <utility>

#include "host/command_bar.h"
#include "host/command_bar_controls.h"
#include "host/command_bars.h"
#include "host/variant.h"
#include "ui/message_box.h"

namespace solvane {

namespace {

using host::Ref;
using host::Variant;

// The host deletes a temporary toolbar or control when it exits.
const Variant kTemporaryBar = Variant::I2(-1);
const Variant kTemporaryControl = Variant::Bool(true);

// Tells the user the host refused a step; the toolbar is not finished.
bool Refuse(ui::Ui& ui, std::u16string_view text) {
  ui::Tell(ui, ui::kNoOwner, text, ui::MessageIcon::kError);
  return false;
}

// A lookup the host answers with an error counts as a window without the toolbar.
bool HasToolbar(host::IInspector& window) {
  Ref<host::ICommandBars> spBars;
  if (host::Failed(window.get_CommandBars(spBars)) || !spBars) return false;
  Ref<host::ICommandBar> spBar;
  return host::Succeeded(spBars->get_Item(Variant::String(std::u16string(kToolbarName)), spBar)) && spBar;
}

Ref<host::ICommandBarButton> AddButton(host::ICommandBarControls& controls, const SToolbarButton& button) {
  Ref<host::ICommandBarControl> spControl;
  Ref<host::ICommandBarButton> spButton;
  if (host::Failed(controls.Add(Variant::I4(host::msoControlButton), Variant::Missing(), Variant::Missing(),
                                Variant::Missing(), kTemporaryControl, spControl)) ||
      !spControl) {
    return nullptr;
  }
  if (host::Failed(spControl.QueryTo(spButton)) || !spButton) return nullptr;
  // The host's statuses of these writes say nothing the toolbar could act on.
  if (button.BeginGroup) spButton->put_BeginGroup(true);
  spButton->put_Style(host::msoButtonCaption);
  spButton->put_Caption(std::u16string(button.Caption));
  spButton->put_TooltipText(std::u16string(button.TooltipText));
  spButton->put_Tag(std::u16string(button.Tag));
  spButton->put_Enabled(true);
  spButton->put_Visible(true);
  return spButton;
}

}  // namespace

bool BuildToolbar(host::IInspector& window, ui::Ui& ui, const ToolbarButtonSlots& slots) {
  if (HasToolbar(window)) return false;

  Ref<host::ICommandBars> spBars;
  if (host::Failed(window.get_CommandBars(spBars)) || !spBars) return false;
  Ref<host::ICommandBar> spBar;
  if (host::Failed(spBars->Add(Variant::String(std::u16string(kToolbarName)), Variant::I4(host::msoBarTop),
                               Variant::Missing(), kTemporaryBar, spBar)) ||
      !spBar) {
    return Refuse(ui, u"Failed to create a new toolbar!");
  }

  Ref<host::ICommandBarControls> spControls;
  if (host::Failed(spBar->get_Controls(spControls)) || !spControls) {
    return Refuse(ui, u"Failed to get the Controls from the new toolbar!");
  }

  for (std::size_t i = 0; i < kToolbarButtonCount; ++i) {
    Ref<host::ICommandBarButton> spButton = AddButton(*spControls.Get(), kToolbarButtons[i]);
    if (!spButton) return Refuse(ui, kToolbarButtons[i].AddFailure);
    *slots[i] = std::move(spButton);
  }
  spBar->put_Visible(true);
  return true;
}

}  // namespace solvane

/*
 * Goes from the active inspector to its command bars to one control, stopping at the first step
 * that yields nothing; only a failing FindControl or Execute reaches the caller as an error.
 */
#include "macros/paste_into_inspector.h"

#include "host/command_bar_control.h"
#include "host/command_bars.h"
#include "host/inspector.h"
#include "host/ref.h"
#include "host/variant.h"
#include "state/addin_state.h"
#include "ui/message_box.h"
#include "ui/ui.h"

namespace solvane {

host::Status PasteIntoActiveInspector(const SAddinState& state, ui::Ui& ui, std::int32_t controlId) {
  if (!state.ActiveInspector) {
    ui::Tell(ui, ui::kNoOwner, u"Please activate the inspector window before inserting a macro variable.",
             ui::MessageIcon::kWarning);
    return host::status::Ok;
  }
  host::Ref<host::ICommandBars> spCommandBars;
  if (host::Failed(state.ActiveInspector->get_CommandBars(spCommandBars)) || !spCommandBars) {
    return host::status::Ok;
  }
  host::Ref<host::ICommandBarControl> spControl;
  // Only the id is given; the other optional criteria are passed as missing, so they do not narrow
  // the search.
  const host::Status st = spCommandBars->FindControl(host::Variant::Missing(), host::Variant::I4(controlId),
                                                     host::Variant::Missing(), host::Variant::Missing(), spControl);
  if (host::Failed(st)) return st;
  // A successful search can still yield no control, so the pointer is tested apart from the
  // status.
  if (!spControl) return host::status::Ok;
  return spControl->Execute();
}

}  // namespace solvane

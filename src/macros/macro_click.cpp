#include "macros/macro_click.h"

#include "host/command_bars.h"
#include "macros/clipboard_text.h"
#include "macros/insert_macro_dlg.h"
#include "macros/paste_into_inspector.h"
#include "ui/message_box.h"
#include "ui/ui.h"

namespace solvane {

void OnMacroClick(const SAddinState& state, ui::Ui& ui) {
  CInsertMacroDlg dialog(ui);
  if (ui.RunModal(dialog, ui::kNoOwner) != ui::kIdOk) return;
  // The text goes onto the clipboard before the active window is looked at, so it is there even when
  // the user is then asked to activate a compose window.
  if (!PutTextOnClipboard(ui, dialog.m_strMacro)) {
    ui::Tell(ui, ui::kNoOwner, u"Failed to put the macro variable on the clipboard!", ui::MessageIcon::kError);
    return;
  }
  // A failed FindControl or Execute has nothing left to undo: the command ends either way.
  PasteIntoActiveInspector(state, ui, host::kPasteControlId);
}

}  // namespace solvane

/*
 * Runs the macro picker: one choice is checked from the start, and Insert copies the checked
 * macro's text into m_strMacro before it ends the window, so the text is ready when the caller
 * sees kIdOk.
 */
#include "macros/insert_macro_dlg.h"

#include "macros/insert_macro_template.h"
#include "macros/macro_table.h"
#include "ui/message_box.h"
#include "ui/ui.h"

namespace solvane {

CInsertMacroDlg::CInsertMacroDlg(ui::Ui& ui) : m_ui(ui) {}

const ui::SDialogTemplate& CInsertMacroDlg::Template() const { return InsertMacroTemplate(); }

void CInsertMacroDlg::OnInitDialog(ui::DialogView& view) {
  for (const SMacroChoice& choice : kMacroChoices) {
    // Writes every radio button, so only the front entry of kMacroChoices starts out checked.
    view.SetChecked(choice.id, choice.id == kMacroChoices.front().id);
  }
}

void CInsertMacroDlg::OnCommand(int id, ui::DialogView& view) {
  switch (id) {
    case kIdInsertMacroInsert:
      OnInsert(view);
      break;
    case kIdInsertMacroCancel:
    case ui::kIdCancel:
      view.EndDialog(ui::kIdCancel);
      break;
    default:  // the radio buttons, and the generic OK the window has no button for
      break;
  }
}

void CInsertMacroDlg::OnInsert(ui::DialogView& view) {
  for (const SMacroChoice& choice : kMacroChoices) {
    if (view.IsChecked(choice.id)) {
      m_strMacro = GetMacro(choice.macro).Plain;
      view.EndDialog(ui::kIdOk);
      return;
    }
  }
  // Reached only when no choice is checked; the window stays open for another try.
  ui::Tell(m_ui, ui::Owner(view), u"Please choose a macro variable.", ui::MessageIcon::kWarning);
}

}  // namespace solvane

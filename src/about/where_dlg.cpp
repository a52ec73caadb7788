/*
 * Runs both variants of the notice through one command handler; the ribbon variant replaces only
 * the template and the answer to Escape.
 */
#include "about/where_dlg.h"

#include <utility>

#include "about/notice_marker.h"
#include "about/where_template.h"

namespace solvane {

CWhereDlg::CWhereDlg(std::u16string dataFolder, os::Os& os) : m_strDataFolder(std::move(dataFolder)), m_os(os) {}

const ui::SDialogTemplate& CWhereDlg::Template() const { return WhereTemplate(); }

void CWhereDlg::OnCommand(int id, ui::DialogView& view) {
  if (id == kIdWhereOk) {
    OnOk(view);
  } else if (id == ui::kIdCancel) {  // the windows have no close box, so this is Escape
    // Virtual, so the same command is ignored in the classic window and closes the ribbon one.
    OnEscape(view);
  }
}

void CWhereDlg::OnEscape(ui::DialogView&) {}

void CWhereDlg::OnOk(ui::DialogView& view) {
  // The check box is read while the window still exists, before EndDialog. An unticked box leaves
  // the file untouched.
  if (view.IsChecked(kIdWhereDontShowAgain)) RecordNoticeSuppressed(m_os, m_strDataFolder);
  view.EndDialog(ui::kIdOk);
}

const ui::SDialogTemplate& CWhere2007Dlg::Template() const { return Where2007Template(); }

void CWhere2007Dlg::OnEscape(ui::DialogView& view) { view.EndDialog(ui::kIdCancel); }

}  // namespace solvane

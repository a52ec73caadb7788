#pragma once

#include <string>

#include "ui/dialog.h"

namespace solvane {

namespace os {
class Os;
}

// The where-is-the-software notice for compose windows with classic toolbars. OK (or Enter) records
// the user's wish not to see it again when the check box is ticked, then ends the window with
// ui::kIdOk. Escape does nothing: OK is the only way out.
class CWhereDlg : public ui::Dialog {
 public:
  CWhereDlg(std::u16string dataFolder, os::Os& os);

  const ui::SDialogTemplate& Template() const override;
  void OnCommand(int id, ui::DialogView& view) override;

 protected:
  virtual void OnEscape(ui::DialogView& view);

 private:
  void OnOk(ui::DialogView& view);

  std::u16string m_strDataFolder;
  os::Os& m_os;
};

// The notice for Outlook 2007 and later, whose custom toolbars sit on the ribbon's add-ins tab. Escape
// ends it with ui::kIdCancel and records nothing.
class CWhere2007Dlg final : public CWhereDlg {
 public:
  using CWhereDlg::CWhereDlg;

  const ui::SDialogTemplate& Template() const override;

 protected:
  void OnEscape(ui::DialogView& view) override;
};

}  // namespace solvane

#pragma once

#include <string>

#include "ui/dialog.h"

namespace solvane {

namespace ui {
class Ui;
}

// The Insert Macro Variables window: the user picks one macro and presses Insert, which ends the
// window with ui::kIdOk and leaves the macro's text in m_strMacro. Cancel, Escape and the close box end
// it with ui::kIdCancel and leave m_strMacro empty.
class CInsertMacroDlg : public ui::Dialog {
 public:
  explicit CInsertMacroDlg(ui::Ui& ui);

  const ui::SDialogTemplate& Template() const override;
  void OnInitDialog(ui::DialogView& view) override;
  void OnCommand(int id, ui::DialogView& view) override;

  std::u16string m_strMacro;

 private:
  void OnInsert(ui::DialogView& view);

  ui::Ui& m_ui;
};

}  // namespace solvane

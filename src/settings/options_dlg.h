#pragma once

#include <string>

#include "settings/options.h"
#include "ui/dialog.h"

namespace solvane {

namespace os {
class Os;
}
namespace ui {
class Ui;
}

// What the Options window's menu bar does: open the maker's web pages and show the About box. The
// window itself only passes the commands on.
class IOptionsMenuCommands {
 public:
  virtual void OnWebSite(ui::DialogView& view) = 0;
  virtual void OnSupport(ui::DialogView& view) = 0;
  virtual void OnAbout(ui::DialogView& view) = 0;

 protected:
  ~IOptionsMenuCommands() = default;
};

// The Options window: shows the five options, and on OK stores them into the record and saves them in
// the data folder's "options.dat". Each showing starts from the record as it is. Ends with ui::kIdOk or
// ui::kIdCancel.
class COptionsDlg : public ui::Dialog {
 public:
  // Without menu commands, the menu bar's commands do nothing.
  COptionsDlg(SOptions& options, std::u16string dataFolder, ui::Ui& ui, os::Os& os,
              IOptionsMenuCommands* pMenuCommands = nullptr);

  const ui::SDialogTemplate& Template() const override;
  void OnInitDialog(ui::DialogView& view) override;
  void OnCommand(int id, ui::DialogView& view) override;

 private:
  void OnOk(ui::DialogView& view);
  void Warn(ui::DialogView& view, std::u16string_view text);

  SOptions& m_options;
  std::u16string m_strDataFolder;
  ui::Ui& m_ui;
  os::Os& m_os;
  IOptionsMenuCommands* m_pMenuCommands;
};

}  // namespace solvane

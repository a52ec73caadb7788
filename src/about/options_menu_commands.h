#pragma once

#include "settings/options_dlg.h"

namespace solvane {

struct SAddinState;

namespace os {
class Os;
}
namespace ui {
class Ui;
}

// The Options window's menu: "Web Site" and "Support" open the maker's pages in the user's browser,
// "About" shows the About box modally with no owner. The module folder is read from the state at each
// showing, so the object may be made before connection has decided the folders.
class COptionsMenuCommands final : public IOptionsMenuCommands {
 public:
  COptionsMenuCommands(const SAddinState& state, ui::Ui& ui, os::Os& os);

  void OnWebSite(ui::DialogView& view) override;
  void OnSupport(ui::DialogView& view) override;
  void OnAbout(ui::DialogView& view) override;

 private:
  const SAddinState& m_state;
  ui::Ui& m_ui;
  os::Os& m_os;
};

}  // namespace solvane

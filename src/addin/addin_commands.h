#pragma once

#include "about/options_menu_commands.h"
#include "inspector/toolbar_commands.h"
#include "sending/send_command.h"

namespace solvane {

struct SAddinState;
struct SOptions;

namespace host {
class IThreading;
}
namespace os {
class Os;
}
namespace ui {
class Ui;
}

// The toolbar's commands as the add-in runs them: the one-to-one send, the macro insertion and the
// Options window, whose menu opens the maker's pages and the About box.
class CAddinCommands final : public IToolbarCommands {
 public:
  CAddinCommands(SAddinState& state, SOptions& options, ui::Ui& ui, host::IThreading& threading, os::Os& os);

  void OnSendClick() override;
  void OnMacroClick() override;
  // Shows the Options window with no owner; what it ends with changes nothing here.
  void OnOptionsClick() override;

 private:
  SAddinState& m_state;
  SOptions& m_options;
  ui::Ui& m_ui;
  os::Os& m_os;
  COptionsMenuCommands m_optionsMenu;
  CSendCommand m_sendCommand;
};

}  // namespace solvane

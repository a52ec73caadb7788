#include "addin/addin_commands.h"

#include "macros/macro_click.h"
#include "settings/options_dlg.h"
#include "state/addin_state.h"
#include "ui/ui.h"

namespace solvane {

CAddinCommands::CAddinCommands(SAddinState& state, SOptions& options, ui::Ui& ui, host::IThreading& threading,
                               os::Os& os)
    : m_state(state),
      m_options(options),
      m_ui(ui),
      m_os(os),
      m_optionsMenu(state, ui, os),
      m_sendCommand(state, options, ui, threading, os, &m_optionsMenu) {}

void CAddinCommands::OnSendClick() { m_sendCommand.OnSendClick(); }

void CAddinCommands::OnMacroClick() { solvane::OnMacroClick(m_state, m_ui); }

void CAddinCommands::OnOptionsClick() {
  // The data folder is read at each showing: connection decides it after this object is made.
  COptionsDlg dialog(m_options, m_state.DataFolder, m_ui, m_os, &m_optionsMenu);
  m_ui.RunModal(dialog, ui::kNoOwner);
}

}  // namespace solvane

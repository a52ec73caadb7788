/*
 * Carries out the Options menu's three choices: two hand a fixed address to OpenAddress and ignore
 * its result, the third runs the About box.
 */
#include "about/options_menu_commands.h"

#include "about/about_dlg.h"
#include "about/maker.h"
#include "about/open_address.h"
#include "state/addin_state.h"
#include "ui/ui.h"

namespace solvane {

COptionsMenuCommands::COptionsMenuCommands(const SAddinState& state, ui::Ui& ui, os::Os& os)
    : m_state(state), m_ui(ui), m_os(os) {}

void COptionsMenuCommands::OnWebSite(ui::DialogView&) { OpenAddress(m_os, kMakerHomePage); }

void COptionsMenuCommands::OnSupport(ui::DialogView&) { OpenAddress(m_os, kMakerSupportPage); }

void COptionsMenuCommands::OnAbout(ui::DialogView&) {
  // The dialog can be a local object because RunModal returns only once the window has closed.
  CAboutDlg dialog(m_state.ModuleFolder, m_os);
  m_ui.RunModal(dialog, ui::kNoOwner);
}

}  // namespace solvane

/*
 * Joins the stored choice, the host's version text and the two dialog classes into one decision on
 * whether and how to show the notice.
 */
#include "about/where_notice.h"

#include <memory>
#include <string>

#include "about/notice_marker.h"
#include "about/notice_variant.h"
#include "about/where_dlg.h"
#include "host/application.h"
#include "state/addin_state.h"
#include "ui/ui.h"

namespace solvane {

namespace {

std::u16string ReadVersion(const SAddinState& state) {
  std::u16string strVersion;
  // Clearing drops any text a failed call left behind; the empty result then selects the classic
  // notice.
  if (!state.Application || host::Failed(state.Application->get_Version(strVersion))) strVersion.clear();
  return strVersion;
}

}  // namespace

void ShowWhereNoticeIfDue(const SAddinState& state, ui::Ui& ui, os::Os& os) {
  if (!IsNoticeDue(os, state.DataFolder)) return;
  // Either dialog is held through its base class, and its virtual members supply the right
  // template and Escape behaviour.
  const std::unique_ptr<CWhereDlg> dialog = IsRibbonOutlook(ReadVersion(state))
                                                  ? std::make_unique<CWhere2007Dlg>(state.DataFolder, os)
                                                  : std::make_unique<CWhereDlg>(state.DataFolder, os);
  ui.RunModal(*dialog, ui::kNoOwner);
}

}  // namespace solvane

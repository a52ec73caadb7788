#pragma once

namespace solvane {

struct SAddinState;

namespace os {
class Os;
}
namespace ui {
class Ui;
}

// Shows the where-is-the-software notice modally, with no owner, unless the user has suppressed it:
// the ribbon variant for Outlook 2007 and later, the classic one for every other version text (also
// when the version cannot be read). Returns when the window has closed.
void ShowWhereNoticeIfDue(const SAddinState& state, ui::Ui& ui, os::Os& os);

}  // namespace solvane

/*
 * Turns a menu table into a native menu bar, one popup at a time, and destroys the partial work on
 * failure, so the caller gets a whole bar or null.
 */
#include "win32/ui/menu_builder.h"

#include <string>

#include "text/wide.h"

namespace solvane::win32 {

namespace {

// Until the final MF_POPUP append succeeds, the popup belongs to no menu, so destroying the bar
// would not free it and each failure after its creation must. After that append the bar owns it.
bool AppendPopup(HMENU hBar, const ui::SMenuPopup& popup) {
  const HMENU hPopup = ::CreatePopupMenu();
  if (!hPopup) return false;
  for (const ui::SMenuItem& item : popup.items) {
    const BOOL bOk = item.commandId == ui::kMenuSeparator
                         ? ::AppendMenuW(hPopup, MF_SEPARATOR, 0, nullptr)
                         : ::AppendMenuW(hPopup, MF_STRING, static_cast<UINT_PTR>(item.commandId),
                                         text::WidenUnits(item.text).c_str());
    if (!bOk) {
      ::DestroyMenu(hPopup);
      return false;
    }
  }
  if (::AppendMenuW(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), text::WidenUnits(popup.text).c_str())) {
    return true;
  }
  ::DestroyMenu(hPopup);
  return false;
}

}  // namespace

HMENU BuildMenu(const ui::SMenuTemplate& menu) {
  const HMENU hBar = ::CreateMenu();
  if (!hBar) return nullptr;
  for (const ui::SMenuPopup& popup : menu.popups) {
    if (!AppendPopup(hBar, popup)) {
      ::DestroyMenu(hBar);  // with the popups already appended
      return nullptr;
    }
  }
  return hBar;
}

}  // namespace solvane::win32

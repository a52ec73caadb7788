#include "win32/ui/progress_poster.h"

#include <commctrl.h>

namespace solvane::win32 {

CWindowsProgressPoster::CWindowsProgressPoster(std::shared_ptr<SPostTarget> target, HWND hBar)
    : m_spTarget(std::move(target)), m_hBar(hBar) {}

void CWindowsProgressPoster::PostRange(int low, int high) {
  Post(PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

void CWindowsProgressPoster::PostPosition(int position) { Post(PBM_SETPOS, static_cast<WPARAM>(position), 0); }

void CWindowsProgressPoster::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  // Under the lock, so that no post slips in after the window closed the target, when the handle may
  // already name another window.
  std::lock_guard lock(m_spTarget->mutex);
  if (m_spTarget->bOpen) ::PostMessageW(m_hBar, message, wParam, lParam);
}

}  // namespace solvane::win32

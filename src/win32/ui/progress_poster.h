#pragma once

#include <memory>
#include <mutex>

#include "ui/dialog.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// Whether a window still takes posted updates; shared by the window and the posters it handed out.
struct SPostTarget {
  std::mutex mutex;
  bool bOpen = true;
};

// Posts range and position messages to one progress bar. Posted messages keep their order, and a post
// never waits for the UI thread. Once the window has closed the target, nothing more is posted.
class CWindowsProgressPoster final : public ui::ProgressPoster {
 public:
  CWindowsProgressPoster(std::shared_ptr<SPostTarget> target, HWND hBar);

  void PostRange(int low, int high) override;
  void PostPosition(int position) override;

 private:
  void Post(UINT message, WPARAM wParam, LPARAM lParam);

  std::shared_ptr<SPostTarget> m_spTarget;
  HWND m_hBar;
};

}  // namespace solvane::win32

#pragma once

#include <memory>

#include "ui/dialog.h"
#include "win32/ui/progress_poster.h"
#include "win32/ui/ui_context.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// The controls of one showing dialog, reached through its window handle by control id. An id the
// window does not have is ignored (reads give empty values).
class CWindowsDialogView final : public ui::DialogView {
 public:
  CWindowsDialogView(HWND hWnd, const ui::SDialogTemplate& dialogTemplate, SUiContext& context);
  ~CWindowsDialogView() override;
  CWindowsDialogView(const CWindowsDialogView&) = delete;
  CWindowsDialogView& operator=(const CWindowsDialogView&) = delete;

  HWND Handle() const { return m_hWnd; }
  const ui::SDialogTemplate& Template() const { return *m_pTemplate; }

  std::u16string Text(int id) const override;
  void SetText(int id, std::u16string_view text) override;
  bool IsChecked(int id) const override;
  void SetChecked(int id, bool checked) override;
  bool IsEnabled(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsVisible(int id) const override;
  void Show(int id, bool visible) override;
  void SetFocus(int id) override;
  void SetProgressRange(int id, int low, int high) override;
  void SetProgressPosition(int id, int position) override;
  std::shared_ptr<ui::ProgressPoster> MakeProgressPoster(int id) override;
  void SetListImages(int id, const ui::SImageStrip& images) override;
  void AddListColumn(int id, std::u16string_view heading, int widthPixels) override;
  int AddListRow(int id, int image, std::u16string_view text) override;
  void ClearList(int id) override;
  int ListRowCount(int id) const override;
  void EnsureListRowVisible(int id, int row) override;
  void SetEditLimit(int id, int maxUnits) override;
  void SetUpDownRange(int id, int low, int high) override;
  void SetUpDownPosition(int id, int position) override;
  int UpDownPosition(int id) const override;
  void KillTimer(unsigned id) override;
  ui::SPixelRect ControlRect(int id) const override;
  void CaptureMouse() override;
  void ReleaseMouse() override;
  void SetCursor(int cursorId) override;
  void EndDialog(int result) override;

  // For the window procedure.
  bool FocusWasSet() const { return m_bFocusSet; }
  // The cursor last chosen with SetCursor, or nothing.
  HCURSOR Cursor() const { return m_hCursor; }
  bool IsLink(HWND hControl) const;
  // Stops the posts of every progress poster handed out; the window is closing.
  void ClosePosts();

 private:
  void StartTimer(unsigned id, std::chrono::milliseconds period) override;

  HWND Control(int id) const;
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

  HWND m_hWnd;
  const ui::SDialogTemplate* m_pTemplate;
  SUiContext* m_pContext;
  std::shared_ptr<SPostTarget> m_spPostTarget;
  HCURSOR m_hCursor = nullptr;
  bool m_bFocusSet = false;
};

}  // namespace solvane::win32

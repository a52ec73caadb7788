/*
 * Answers a dialog's view calls with constants and drops whatever it is told, so nothing set
 * through it can be read back. No timer ever fires here, so the caller drives the dialog by hand:
 * OnInitDialog first, then OnTimer once per tick.
 */
#pragma once

// A window view that keeps nothing: the send window driven through it costs only the product's own code
// and the simulated host, with no UI adapter's bookkeeping.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "ui/dialog.h"

namespace solvane::bench {

class CDiscardingView final : public ui::DialogView {
 public:
  std::u16string Text(int) const override { return {}; }
  void SetText(int, std::u16string_view) override {}
  bool IsChecked(int) const override { return false; }
  void SetChecked(int, bool) override {}
  // Stays true even after Enable(id, false), as IsVisible does after Show(id, false).
  bool IsEnabled(int) const override { return true; }
  void Enable(int, bool) override {}
  bool IsVisible(int) const override { return true; }
  void Show(int, bool) override {}
  void SetFocus(int) override {}
  void SetProgressRange(int, int, int) override {}
  void SetProgressPosition(int, int) override {}
  // The pointer is empty, so it must not be dereferenced.
  std::shared_ptr<ui::ProgressPoster> MakeProgressPoster(int) override { return nullptr; }
  void SetListImages(int, const ui::SImageStrip&) override {}
  void AddListColumn(int, std::u16string_view, int) override {}
  // Three added rows all get index 0, and ListRowCount still answers 0.
  int AddListRow(int, int, std::u16string_view) override { return 0; }
  void ClearList(int) override {}
  int ListRowCount(int) const override { return 0; }
  void EnsureListRowVisible(int, int) override {}
  void SetEditLimit(int, int) override {}
  void SetUpDownRange(int, int, int) override {}
  void SetUpDownPosition(int, int) override {}
  int UpDownPosition(int) const override { return 0; }
  void KillTimer(unsigned) override {}
  ui::SPixelRect ControlRect(int) const override { return {}; }
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  void SetCursor(int) override {}
  // Stops nothing: the driving loop needs its own end, such as a tick count.
  void EndDialog(int) override {}

 private:
  void StartTimer(unsigned, std::chrono::milliseconds) override {}
};

}  // namespace solvane::bench

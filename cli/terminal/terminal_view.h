#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace solvane::cli {

struct STerminalPostQueue;

// The state of one control of a window shown on the terminal.
struct STerminalControl {
  int id;
  ui::ControlKind kind;
  std::uint32_t style;
  std::u16string text;
  bool checked = false;
  bool enabled = true;
  bool visible = true;
  int low = 0;  // range and position of a progress bar or spin control
  int high = 100;
  int position = 0;
  // A list's row count. The rows themselves are not kept: the terminal shows no list, and its driver
  // reads them where the window keeps them.
  int listRows = 0;
  int editLimit = 0;
};

// One periodic timer of a window: when it next falls due in real time.
struct STerminalTimer {
  unsigned id;
  std::chrono::milliseconds period;
  std::chrono::steady_clock::time_point due;
};

// The controls of one window the terminal UI shows: there is no screen, so each control keeps its state
// by id, for the window's behaviour to set and the terminal's window drivers to read and act on.
// Called on the UI thread only, except for the progress posters.
class CTerminalDialogView final : public ui::DialogView {
 public:
  explicit CTerminalDialogView(const ui::SDialogTemplate& dialogTemplate);
  ~CTerminalDialogView() override;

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
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  void SetCursor(int) override {}
  void EndDialog(int result) override;

  const ui::SDialogTemplate& Template() const { return *m_pTemplate; }
  // Throws std::out_of_range for an id the window does not have.
  const STerminalControl& Control(int id) const;
  bool Ended() const { return m_bEnded; }
  int Result() const { return m_nResult; }

  // What a user does to a button, check box or radio button: an automatic box changes first. The command
  // the window then receives, or nothing for a control that cannot be clicked now.
  std::optional<int> Click(int id);
  void Type(int id, std::u16string_view text);

  std::vector<STerminalTimer>& Timers() { return m_arrTimers; }
  // Applies the progress updates posted from other threads; after ClosePosts they are dropped.
  void DrainPosts();
  void ClosePosts();

 private:
  void StartTimer(unsigned id, std::chrono::milliseconds period) override;

  STerminalControl& Find(int id);
  const STerminalControl& Find(int id) const;
  void SetPosition(STerminalControl& control, int position);

  const ui::SDialogTemplate* m_pTemplate;
  std::vector<STerminalControl> m_arrControls;
  std::vector<STerminalTimer> m_arrTimers;
  std::shared_ptr<STerminalPostQueue> m_spPosts;
  bool m_bEnded = false;
  int m_nResult = ui::kRunFailed;
};

}  // namespace solvane::cli

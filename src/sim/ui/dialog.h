#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/ui/records.h"
#include "ui/dialog.h"

namespace solvane::sim {

class CHeadlessUi;
struct SPostQueue;

// The controls of one headless window, kept per id from its template. Misuse by the window (an unknown
// id, an operation the control's kind does not have, a call off the UI thread) is reported to the
// headless UI as an error and otherwise ignored.
class CHeadlessDialogView final : public ui::DialogView {
 public:
  // Pixels per 4 horizontal and per 8 vertical dialog units.
  static constexpr int kBaseUnitX = 6;
  static constexpr int kBaseUnitY = 13;

  CHeadlessDialogView(CHeadlessUi& ui, const ui::SDialogTemplate& dialogTemplate, int key);
  ~CHeadlessDialogView() override;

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

  // What tests read.
  const ui::SDialogTemplate& Template() const { return *m_pTemplate; }
  const std::vector<SControlState>& Controls() const { return m_arrControls; }
  // Throws std::out_of_range when there is no control with that id.
  const SControlState& Control(int id) const;
  int FocusId() const { return m_nFocusId; }
  bool HasCapture() const { return m_bCapture; }
  bool Ended() const { return m_bEnded; }
  int Result() const { return m_nResult; }
  int Key() const { return m_nKey; }

  // What the scripted user does; each returns the command the window then receives, if any.
  std::optional<int> UserClick(int id);
  std::optional<int> UserSetCheck(int id, bool checked);
  void UserType(int id, std::u16string_view text);
  std::optional<int> EnterCommand() const;

  // Applies the progress updates posted from other threads; after ClosePosts they are dropped.
  void DrainPosts();
  void ClosePosts();

 private:
  void StartTimer(unsigned id, std::chrono::milliseconds period) override;

  const SControlState* Find(int id, std::string_view operation, std::initializer_list<ui::ControlKind> kinds) const;
  SControlState* Find(int id, std::string_view operation, std::initializer_list<ui::ControlKind> kinds);
  SControlState* FindForUser(int id, std::string_view action);
  bool OnUiThread(std::string_view operation) const;
  void Report(std::string_view problem) const;
  void Record(CursorEvent event, int value);
  void SetPosition(SControlState& control, int position);

  CHeadlessUi* m_pUi;
  const ui::SDialogTemplate* m_pTemplate;
  int m_nKey;
  std::vector<SControlState> m_arrControls;
  std::shared_ptr<SPostQueue> m_spPosts;
  int m_nFocusId = ui::kNoControlId;
  bool m_bCapture = false;
  bool m_bEnded = false;
  int m_nResult = ui::kRunFailed;
};

}  // namespace solvane::sim

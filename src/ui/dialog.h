#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "ui/dialog_template.h"

namespace solvane::ui {

// Standard command and result ids: Enter sends kIdOk (unless the window has a default button), Escape
// and the close box send kIdCancel; message boxes answer with the pressed button.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
inline constexpr int kNoButton = 0;    // a message box closed without an answer (its thread was told to quit)
inline constexpr int kRunFailed = -1;  // a modal run that could not show or drive its window

// The periods a window timer accepts: USER_TIMER_MAXIMUM on Windows is the longest.
inline constexpr std::chrono::milliseconds kTimerMinimum{1};
inline constexpr std::chrono::milliseconds kTimerMaximum{0x7FFFFFFF};

// SetCursor's id for the standard arrow; any other id names one of the module's cursor resources.
inline constexpr int kArrowCursor = 0;

// A point in the window's client area, in pixels.
struct SPoint {
  int x;
  int y;
};

// A rectangle in the window's client area, in pixels.
struct SPixelRect {
  int left;
  int top;
  int right;
  int bottom;
};

// The images of a list view, cut from one bitmap resource in cells of equal size; pixels of the mask
// colour (0xRRGGBB) are transparent.
struct SImageStrip {
  int bitmapId;
  int cellWidth;
  int cellHeight;
  std::uint32_t maskColor;
};

class DialogView;

// Who owns a message box, a file dialog or a modal window: nobody, or a window being shown.
class Owner {
 public:
  constexpr Owner() = default;
  explicit constexpr Owner(const DialogView& view) : m_pView(&view) {}

  constexpr const DialogView* View() const { return m_pView; }

 private:
  const DialogView* m_pView = nullptr;
};

inline constexpr Owner kNoOwner{};

// Hands range and position updates to one progress bar from any thread, without waiting for the UI
// thread. Updates reach the bar on the UI thread in the order posted; once the window has closed they
// are dropped, so a worker may keep its poster longer than the window lives.
class ProgressPoster {
 public:
  virtual ~ProgressPoster();
  virtual void PostRange(int low, int high) = 0;
  virtual void PostPosition(int position) = 0;
};

// The controls of one showing window, addressed by control id. Called on the UI thread only.
class DialogView {
 public:
  virtual ~DialogView();

  virtual std::u16string Text(int id) const = 0;
  virtual void SetText(int id, std::u16string_view text) = 0;

  // Check boxes and radio buttons. Setting a radio button does not clear the others of its group.
  virtual bool IsChecked(int id) const = 0;
  virtual void SetChecked(int id, bool checked) = 0;

  virtual bool IsEnabled(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual bool IsVisible(int id) const = 0;
  virtual void Show(int id, bool visible) = 0;
  virtual void SetFocus(int id) = 0;

  // Progress bars; the position is kept inside the range.
  virtual void SetProgressRange(int id, int low, int high) = 0;
  virtual void SetProgressPosition(int id, int position) = 0;
  virtual std::shared_ptr<ProgressPoster> MakeProgressPoster(int id) = 0;

  // List views in report view.
  virtual void SetListImages(int id, const SImageStrip& images) = 0;
  virtual void AddListColumn(int id, std::u16string_view heading, int widthPixels) = 0;
  virtual int AddListRow(int id, int image, std::u16string_view text) = 0;  // the new row's index
  virtual void ClearList(int id) = 0;
  virtual int ListRowCount(int id) const = 0;
  virtual void EnsureListRowVisible(int id, int row) = 0;

  // Edits and their spin controls; the spin position is kept inside its range and written into its buddy.
  virtual void SetEditLimit(int id, int maxUnits) = 0;
  virtual void SetUpDownRange(int id, int low, int high) = 0;
  virtual void SetUpDownPosition(int id, int position) = 0;
  virtual int UpDownPosition(int id) const = 0;

  // Timers of this window: each id ticks through Dialog::OnTimer every period until killed or the window
  // closes; setting an id that is already running restarts it. A period outside kTimerMinimum to
  // kTimerMaximum is taken as the nearer of the two, so no adapter ever sees one it cannot keep.
  void SetTimer(unsigned id, std::chrono::milliseconds period) {
    StartTimer(id, std::clamp(period, kTimerMinimum, kTimerMaximum));
  }
  virtual void KillTimer(unsigned id) = 0;

  // The pointer: control rectangles in client pixels (the frame of reference of Dialog's mouse events),
  // mouse capture and the cursor shown over the window.
  virtual SPixelRect ControlRect(int id) const = 0;
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  virtual void SetCursor(int cursorId) = 0;

  // Ends the modal run once the current handler returns; the run returns the last result given.
  virtual void EndDialog(int result) = 0;

 protected:
  // SetTimer with a period within the timers' range.
  virtual void StartTimer(unsigned id, std::chrono::milliseconds period) = 0;
};

// The behaviour of one window. It talks only to its DialogView; every command, including Enter
// (kIdOk or the default button's id), Escape and the close box (kIdCancel), comes through OnCommand, and
// the window decides what each does: nothing ends it but EndDialog.
class Dialog {
 public:
  virtual ~Dialog();

  virtual const SDialogTemplate& Template() const = 0;

  virtual void OnInitDialog(DialogView& view);
  // Buttons (after an automatic check box or radio button has changed), menu commands, Enter and Escape.
  virtual void OnCommand(int id, DialogView& view) = 0;
  virtual void OnTimer(unsigned id, DialogView& view);
  // The pointer anywhere in the client area, also over static controls.
  virtual void OnMouseMove(SPoint point, DialogView& view);
  virtual void OnLeftButtonUp(SPoint point, DialogView& view);
  // The window has ended; its controls can still be read.
  virtual void OnDestroy(DialogView& view);
};

}  // namespace solvane::ui

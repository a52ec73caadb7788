#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cli/terminal/console.h"
#include "cli/terminal/terminal_view.h"
#include "cli/terminal/window_driver.h"
#include "ui/ui.h"

namespace solvane::cli {

// A message box as the terminal showed it: one line on standard error.
struct STerminalBox {
  std::u16string text;
  ui::MessageIcon icon;
  int answer;
};

// The UI port on a terminal, in real time. A modal run keeps the window's controls in a CTerminalDialogView and
// loops until the window ends: it applies the progress posted by workers, hands Ctrl-C to the window's
// driver, fires the timers of every showing window as they fall due (sleeping in between) and, after each
// tick or command, lets the driver act and runs the idle hook. A window polls the worker it starts with a
// timer: when that worker's thread ends, the window's timers fall due at once, so the poll sees the
// outcome without waiting out its period. Message boxes become lines on standard error ("error: ...",
// "warning: ..."); questions get the answer set beforehand. File dialogs answer with the paths set
// beforehand. There is no clipboard.
class CTerminalUi final : public ui::Ui {
 public:
  explicit CTerminalUi(CConsole& console);
  ~CTerminalUi() override;

  int RunModal(ui::Dialog& dialog, const ui::Owner& owner) override;
  int ShowMessageBox(const ui::SMessageBox& box, const ui::Owner& owner) override;
  std::optional<std::u16string> ChooseOpenFile(const ui::SFileDialog& dialog, const ui::Owner& owner) override;
  std::optional<std::u16string> ChooseSaveFile(const ui::SFileDialog& dialog, const ui::Owner& owner) override;
  std::unique_ptr<ui::ClipboardMemory> AllocateClipboardText(std::size_t units) override;
  std::unique_ptr<ui::Clipboard> OpenClipboard() override;
  void BeginWaitCursor() override {}
  void EndWaitCursor() override {}
  void Pause(std::chrono::milliseconds duration) override;
  std::unique_ptr<ui::Worker> StartWorker(std::function<void()> body) override;

  // The driver of every window made from that template; windows without one are only run, and Ctrl-C
  // is Escape to them.
  void SetDriver(int templateId, IWindowDriver& driver) { m_mapDrivers[templateId] = &driver; }
  // Runs after each tick or command any window handled.
  void SetIdleHook(std::function<void()> hook) { m_fnIdle = std::move(hook); }
  // Whether pauses take their time: they exist so a person can see a finished progress bar.
  void SetPausesTakeTime(bool bTakeTime) { m_bPausesTakeTime = bTakeTime; }

  // Boxes in the order shown, those of workers included.
  std::vector<STerminalBox> Boxes() const;

 private:
  struct SShowing {
    ui::Dialog* pDialog;
    CTerminalDialogView* pView;
    IWindowDriver* pDriver;
    std::vector<unsigned> arrWorkers{};  // ids of the workers started while this window was innermost
  };

  // The ids of workers whose threads have ended, until the loop takes them; it waits on `wake`.
  struct SWorkerEnds {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<unsigned> arrIds;
  };

  void Loop(SShowing& showing);
  void Sleep(std::chrono::steady_clock::time_point until);
  void HurryWindowsOfEndedWorkers();
  bool FireDueTimer();
  void AfterEvent(SShowing& showing);
  std::chrono::steady_clock::time_point NextDue() const;

  CConsole& m_console;
  std::map<int, IWindowDriver*> m_mapDrivers;
  std::function<void()> m_fnIdle;
  std::vector<SShowing*> m_arrShowing;  // innermost last
  bool m_bPausesTakeTime = true;
  mutable std::mutex m_boxMutex;
  std::vector<STerminalBox> m_arrBoxes;
  unsigned m_dwNextWorkerId = 1;
  // Shared with the workers, so that one ending never reaches a UI that is gone.
  std::shared_ptr<SWorkerEnds> m_spWorkerEnds = std::make_shared<SWorkerEnds>();
};

}  // namespace solvane::cli

#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sim/ui/clipboard.h"
#include "sim/ui/dialog.h"
#include "sim/ui/records.h"
#include "sim/ui/scripted_user.h"
#include "sim/ui/virtual_clock.h"
#include "sim/ui/worker.h"
#include "ui/ui.h"

namespace solvane::sim {

// The UI port without a screen. Windows keep their control state per id; a modal run loops, each turn
// settling the workers, answering their message boxes, then running the scripted user's next step for
// the window, else firing the next timer on the virtual clock. A window with neither a step left nor a
// timer of its own is an error, and so is every other script or product mistake: each is added to
// Errors() and the run or call goes on as best it can (a stuck window ends with kRunFailed), so a test
// never hangs. Everything shown is recorded. The thread that creates it is the UI thread; its workers
// must be let go before it is.
class CHeadlessUi final : public ui::Ui {
 public:
  // Timer ticks one modal run may take without a scripted step before it is ended as stuck.
  static constexpr std::size_t kDefaultTickLimit = 1'000'000;

  CHeadlessUi();
  ~CHeadlessUi() override;

  int RunModal(ui::Dialog& dialog, const ui::Owner& owner) override;
  int ShowMessageBox(const ui::SMessageBox& box, const ui::Owner& owner) override;
  std::optional<std::u16string> ChooseOpenFile(const ui::SFileDialog& dialog, const ui::Owner& owner) override;
  std::optional<std::u16string> ChooseSaveFile(const ui::SFileDialog& dialog, const ui::Owner& owner) override;
  std::unique_ptr<ui::ClipboardMemory> AllocateClipboardText(std::size_t units) override;
  std::unique_ptr<ui::Clipboard> OpenClipboard() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  void Pause(std::chrono::milliseconds duration) override;
  std::unique_ptr<ui::Worker> StartWorker(std::function<void()> body) override;

  CScriptedUser& User() { return m_user; }
  CVirtualClock& Clock() { return m_clock; }
  CHeadlessClipboard& Clipboard() { return m_clipboard; }
  void FailNextWorkerStart() { m_workers.FailNextStart(); }
  void SetTickLimit(std::size_t ticks) { m_nTickLimit = ticks; }

  // Windows in the order they opened; a window still showing has no final state yet.
  const std::vector<SWindowRecord>& Windows() const { return m_arrWindows; }
  // The last showing of the template; throws std::out_of_range when it never opened.
  const SWindowRecord& LastWindow(int templateId) const;
  // Message boxes in the order shown, workers' boxes included.
  const std::vector<SBoxRecord>& Boxes();
  const std::vector<SFileDialogRecord>& FileDialogs() const { return m_arrFileDialogs; }
  const std::vector<SCursorRecord>& CursorEvents() const { return m_arrCursorEvents; }
  std::vector<std::string> Errors() const;

  bool OnUiThread() const { return std::this_thread::get_id() == m_uiThread; }
  // Thread-safe.
  void ReportError(std::string message);

 private:
  friend class CHeadlessDialogView;

  struct SShowing {
    ui::Dialog* pDialog;
    std::unique_ptr<CHeadlessDialogView> spView;
    CWindowScript* pScript;
    std::size_t nRecord;
    std::optional<CVirtualClock::Duration> waitUntil;
  };

  void RunLoop(SShowing& showing);
  bool Tick(SShowing& showing, std::size_t& ticks);
  void RunStep(SShowing& showing, SStep step);
  void SendCommand(SShowing& showing, std::optional<int> command);
  // Records the workers' new boxes and, when `answer`, answers them; true when one was answered.
  bool HandleWorkerBoxes(bool answer);
  int Answer(const ui::SMessageBox& box, bool fromWorker, bool& leaveOpen);
  std::optional<std::u16string> ChooseFile(bool save, const ui::SFileDialog& dialog, const ui::Owner& owner);
  int OwnerTemplateId(const ui::Owner& owner);
  bool RequireUiThread(const char* call);
  void RecordCursor(const SCursorRecord& record) { m_arrCursorEvents.push_back(record); }

  std::thread::id m_uiThread;
  CVirtualClock m_clock;
  CScriptedUser m_user;
  CHeadlessClipboard m_clipboard;
  mutable std::mutex m_errorMutex;
  std::vector<std::string> m_arrErrors;
  CWorkerPool m_workers;
  std::vector<std::unique_ptr<SShowing>> m_arrShowing;  // innermost last
  int m_nLastWindowKey = 0;
  std::size_t m_nTickLimit = kDefaultTickLimit;
  std::vector<SWindowRecord> m_arrWindows;
  std::vector<SBoxRecord> m_arrBoxes;
  std::vector<SFileDialogRecord> m_arrFileDialogs;
  std::vector<SCursorRecord> m_arrCursorEvents;
};

}  // namespace solvane::sim

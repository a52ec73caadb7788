#pragma once

#include "ui/ui.h"
#include "win32/ui/ui_context.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// The UI port on Win32: dialogs built from the template tables, message boxes, the common file dialogs,
// the clipboard, the wait cursor and worker threads. `hResources` is the module whose bitmaps, icons and
// cursors the windows show.
class CWindowsUi final : public ui::Ui {
 public:
  explicit CWindowsUi(HINSTANCE hResources);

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

  // The window of a view this adapter shows, or none.
  static HWND OwnerWindow(const ui::Owner& owner);

 private:
  SUiContext m_context;
  HCURSOR m_hCursorBeforeWait = nullptr;
};

}  // namespace solvane::win32

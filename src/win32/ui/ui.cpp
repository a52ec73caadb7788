/*
 * Carries out the UI port's requests by handing each to the Win32 call or adapter that does the
 * work, turning owners into window handles on the way. The modal windows get m_context by
 * reference, so the count that BeginWaitCursor raises is the one their WM_SETCURSOR handling
 * reads. Each BeginWaitCursor therefore needs its EndWaitCursor, or those windows keep the
 * hourglass.
 */
#include "win32/ui/ui.h"

#include <commctrl.h>

#include <string>

#include "text/wide.h"
#include "win32/ui/clipboard.h"
#include "win32/ui/dialog.h"
#include "win32/ui/file_dialog.h"
#include "win32/ui/modal_dialog.h"
#include "win32/ui/worker.h"

namespace solvane::win32 {

namespace {

// Any button set but kYesNoCancel gives a lone OK. kQuestion leaves the switch for the shared
// return, which also gives a value outside the four icons a result.
UINT MessageBoxFlags(const ui::SMessageBox& box) {
  UINT uFlags = box.buttons == ui::MessageButtons::kYesNoCancel ? MB_YESNOCANCEL : MB_OK;
  switch (box.icon) {
    case ui::MessageIcon::kWarning:
      return uFlags | MB_ICONWARNING;
    case ui::MessageIcon::kError:
      return uFlags | MB_ICONERROR;
    case ui::MessageIcon::kInformation:
      return uFlags | MB_ICONINFORMATION;
    case ui::MessageIcon::kQuestion:
      break;
  }
  return uFlags | MB_ICONQUESTION;
}

}  // namespace

CWindowsUi::CWindowsUi(HINSTANCE hResources) {
  m_context.hResources = hResources;
  // The classes must be registered before a template names them, or creating that dialog fails.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_UPDOWN_CLASS};
  ::InitCommonControlsEx(&controls);
}

// The cast gives null both for an owner without a view and for a view of another class; the window
// then opens unowned.
HWND CWindowsUi::OwnerWindow(const ui::Owner& owner) {
  const auto* pView = dynamic_cast<const CWindowsDialogView*>(owner.View());
  return pView ? pView->Handle() : nullptr;
}

int CWindowsUi::RunModal(ui::Dialog& dialog, const ui::Owner& owner) {
  return RunModalDialog(dialog, OwnerWindow(owner), m_context);
}

int CWindowsUi::ShowMessageBox(const ui::SMessageBox& box, const ui::Owner& owner) {
  const int nButton = ::MessageBoxW(OwnerWindow(owner), text::WidenUnits(box.text).c_str(),
                                    text::WidenUnits(box.caption).c_str(), MessageBoxFlags(box));
  // A quit closes the box at once and stays queued for the thread's own loop, so every later box closes
  // too; what the box then reports differs between systems, and none of it is the user's answer.
  MSG msg;
  if (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) return ui::kNoButton;
  return nButton;
}

std::optional<std::u16string> CWindowsUi::ChooseOpenFile(const ui::SFileDialog& dialog, const ui::Owner& owner) {
  return ChooseFile(FileDialogKind::kOpen, dialog, OwnerWindow(owner));
}

std::optional<std::u16string> CWindowsUi::ChooseSaveFile(const ui::SFileDialog& dialog, const ui::Owner& owner) {
  return ChooseFile(FileDialogKind::kSave, dialog, OwnerWindow(owner));
}

std::unique_ptr<ui::ClipboardMemory> CWindowsUi::AllocateClipboardText(std::size_t units) {
  return CWindowsClipboardMemory::Allocate(units);
}

std::unique_ptr<ui::Clipboard> CWindowsUi::OpenClipboard() { return CWindowsClipboard::Open(); }

void CWindowsUi::BeginWaitCursor() {
  const HCURSOR hPrevious = ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
  // Only the outermost call saves the cursor, since a nested one would save the hourglass. Two
  // begins and two ends count 1, 2, 1, 0, and the last restores it.
  if (m_context.nWaitCursorCount++ == 0) m_hCursorBeforeWait = hPrevious;
}

void CWindowsUi::EndWaitCursor() {
  // An unmatched end is ignored; a count of -1 would make the next begin neither save the cursor
  // nor show as waiting.
  if (m_context.nWaitCursorCount == 0) return;
  if (--m_context.nWaitCursorCount == 0) {
    ::SetCursor(m_hCursorBeforeWait ? m_hCursorBeforeWait : ::LoadCursorW(nullptr, IDC_ARROW));
  }
}

void CWindowsUi::Pause(std::chrono::milliseconds duration) { ::Sleep(static_cast<DWORD>(duration.count())); }

std::unique_ptr<ui::Worker> CWindowsUi::StartWorker(std::function<void()> body) { return CWindowsWorker::Start(std::move(body)); }

}  // namespace solvane::win32

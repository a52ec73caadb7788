#include "win32/ui/modal_dialog.h"

#include <windowsx.h>

#include <exception>
#include <memory>
#include <vector>

#include "win32/structured_guard.h"
#include "win32/ui/dialog.h"
#include "win32/ui/dialog_template.h"
#include "win32/ui/menu_builder.h"

namespace solvane::win32 {

namespace {

// One run of one window, reached from its window procedure.
struct SShowing {
  ui::Dialog* pDialog;
  SUiContext* pContext;
  std::unique_ptr<CWindowsDialogView> spView;
  std::exception_ptr error;
};

// Adds the menu bar and grows the window by its height, so the client area keeps the table's size.
void AddMenuBar(HWND hWnd, const ui::SMenuTemplate& menu) {
  const HMENU hMenu = BuildMenu(menu);
  if (!hMenu) return;
  RECT client{};
  ::GetClientRect(hWnd, &client);
  if (!::SetMenu(hWnd, hMenu)) {
    ::DestroyMenu(hMenu);
    return;
  }
  RECT frame = client;
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(::GetWindowLongW(hWnd, GWL_EXSTYLE)));
  ::SetWindowPos(hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Commands the Dialog hears: button clicks, menu commands, accelerators, and Enter and Escape, which
// the dialog manager sends as clicks; other notifications (an edit's changes) are not commands.
bool IsCommand(WPARAM wParam) {
  const WORD wCode = HIWORD(wParam);
  return wCode == BN_CLICKED || wCode == 1;
}

// Marks a message handled whose sender reads an answer of TRUE (through the dialog's result slot).
INT_PTR AnswerTrue(HWND hWnd) {
  ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, TRUE);
  return TRUE;
}

// The message's answer; TRUE for the messages the window handled.
INT_PTR Handle(SShowing& showing, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ui::Dialog& dialog = *showing.pDialog;
  CWindowsDialogView& view = *showing.spView;
  switch (message) {
    case WM_COMMAND:
      if (!IsCommand(wParam)) return FALSE;
      dialog.OnCommand(static_cast<int>(LOWORD(wParam)), view);
      return TRUE;
    case WM_CLOSE:
      // The close box; a window without a system menu has none, so Alt+F4 does nothing either.
      if (view.Template().style & ui::WindowStyle::kSystemMenu) dialog.OnCommand(ui::kIdCancel, view);
      return TRUE;
    case WM_TIMER:
      dialog.OnTimer(static_cast<unsigned>(wParam), view);
      return TRUE;
    case WM_MOUSEMOVE:
      dialog.OnMouseMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, view);
      return TRUE;
    case WM_LBUTTONUP:
      dialog.OnLeftButtonUp({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, view);
      return TRUE;
    case WM_SETCURSOR:
      if (showing.pContext->nWaitCursorCount > 0) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return AnswerTrue(hWnd);
      }
      // Only over the window itself (static controls let the pointer through): edits keep their beam.
      if (reinterpret_cast<HWND>(wParam) == hWnd && LOWORD(lParam) == HTCLIENT && view.Cursor()) {
        ::SetCursor(view.Cursor());
        return AnswerTrue(hWnd);
      }
      return FALSE;
    case WM_CTLCOLORSTATIC:
      if (!view.IsLink(reinterpret_cast<HWND>(lParam))) return FALSE;
      ::SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 255));
      ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
    case WM_DESTROY:
      view.ClosePosts();
      dialog.OnDestroy(view);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR OpenWindow(SShowing& showing, HWND hWnd) {
  const ui::SDialogTemplate& dialogTemplate = showing.pDialog->Template();
  showing.spView = std::make_unique<CWindowsDialogView>(hWnd, dialogTemplate, *showing.pContext);
  if (dialogTemplate.menu) AddMenuBar(hWnd, *dialogTemplate.menu);
  showing.pDialog->OnInitDialog(*showing.spView);
  // FALSE keeps the focus where the window put it.
  return showing.spView->FocusWasSet() ? FALSE : TRUE;
}

INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
  auto* pShowing = reinterpret_cast<SShowing*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
  if (!pShowing) return FALSE;  // messages before WM_INITDIALOG (the font, the frame)
  if (pShowing->error) return FALSE;  // the window is ending after a failure
  // A failure ends the window and goes on as an exception from RunModalDialog, once the system's modal
  // loop has returned; a structured exception is turned into one rather than unwinding through that loop.
  INT_PTR nResult = FALSE;
  auto handle = [&]() noexcept {
    try {
      if (message == WM_INITDIALOG) {
        nResult = OpenWindow(*pShowing, hWnd);
      } else if (pShowing->spView) {
        nResult = Handle(*pShowing, hWnd, message, wParam, lParam);
      }
    } catch (...) {
      pShowing->error = std::current_exception();
    }
  };
  DWORD dwCode = 0;
  if (!RunGuarded(handle, dwCode)) {
    pShowing->error = std::make_exception_ptr(StructuredException(dwCode));
  }
  if (!pShowing->error) return nResult;
  ::EndDialog(hWnd, ui::kRunFailed);
  return TRUE;
}

}  // namespace

int RunModalDialog(ui::Dialog& dialog, HWND hOwner, SUiContext& context) {
  const std::vector<WORD> words = BuildDialogTemplate(dialog.Template());
  SShowing showing{&dialog, &context, nullptr, nullptr};
  const INT_PTR nResult =
      ::DialogBoxIndirectParamW(context.hResources, reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), hOwner,
                                DialogProc, reinterpret_cast<LPARAM>(&showing));
  if (showing.error) std::rethrow_exception(showing.error);
  return static_cast<int>(nResult);
}

}  // namespace solvane::win32

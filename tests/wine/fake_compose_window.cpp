/*
 * Builds a compose window out of real Win32 controls, so that a test can click and type in it as a
 * user would. WindowProc finds the object through the window's user data and hands it the message.
 * ShowBars rebuilds the toolbars and, in step with them, the list of press callbacks that the
 * command ids index; Layout then stacks the toolbars and gives the edit control the rest. A click
 * travels from the toolbar's WM_COMMAND through a posted message to its callback, while an edit
 * reports the whole body at once.
 */
#include "fake_compose_window.h"

#include <commctrl.h>

#include <algorithm>

namespace solvane::wine {

namespace {

constexpr wchar_t kClassName[] = L"SolvaneFakeComposeWindow";
// Posted by a toolbar's WM_COMMAND: the press, run once the toolbar is done with the click.
constexpr UINT kPressMessage = WM_APP + 1;
constexpr int kBodyId = 100;
// Ids count up from here across all toolbars of a window, clear of kBodyId, and must fit the 16
// bits that WM_COMMAND has for them.
constexpr int kFirstCommand = 1000;
constexpr int kMsoButtonCaption = 2;
constexpr int kMsoButtonIconAndCaption = 3;

std::wstring TextOfWindow(HWND hWnd) {
  // One character more than the length, for the terminating null. The resize then keeps just what
  // was copied, since GetWindowTextLengthW may report more than the text has.
  std::wstring strText(static_cast<std::size_t>(::GetWindowTextLengthW(hWnd)) + 1, L'\0');
  strText.resize(static_cast<std::size_t>(::GetWindowTextW(hWnd, strText.data(), static_cast<int>(strText.size()))));
  return strText;
}

}  // namespace

const wchar_t* FakeComposeWindow::WindowClass() {
  // Runs once in the process, and a failure is remembered too: later calls then keep returning
  // null. ICC_BAR_CLASSES makes the toolbar class available to MakeToolbar.
  static const bool s_bRegistered = [] {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &FakeComposeWindow::WindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return ::RegisterClassExW(&windowClass) != 0;
  }();
  return s_bRegistered ? kClassName : nullptr;
}

FakeComposeWindow::FakeComposeWindow(const std::wstring& subject, const std::wstring& body, int cascade,
                                     std::function<void(const std::wstring&)> onBodyChange)
    : m_fnBodyChange(std::move(onBodyChange)) {
  const HINSTANCE hInstance = ::GetModuleHandleW(nullptr);
  // Cascade 0 starts at 24, cascade 2 at 24 + 64 = 88. The result of the creation below is not
  // needed, because WindowProc has set m_hWnd by the time the call returns.
  const int nOffset = 24 + 32 * cascade;
  ::CreateWindowExW(0, WindowClass(), (subject + L" - Message").c_str(), WS_OVERLAPPEDWINDOW, nOffset, nOffset, 640,
                    420, nullptr, nullptr, hInstance, this);
  m_hBody = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", body.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 0, 0,
                              0, 0, m_hWnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBodyId)), hInstance, nullptr);
  ::SendMessageW(m_hBody, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  ::SendMessageW(m_hBody, EM_SETSEL, 0, 0);  // a new message's cursor stands at the start of its body
  // The edit was made with no size, and a WM_SIZE that came before it existed was skipped, so it
  // gets its place here.
  Layout();
  ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
}

FakeComposeWindow::~FakeComposeWindow() {
  // The messages still on their way find no object any more.
  ::SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
  ::DestroyWindow(m_hWnd);
}

void FakeComposeWindow::ShowBars(const std::vector<SFakeBar>& bars) {
  for (const HWND hToolbar : m_arrToolbars) ::DestroyWindow(hToolbar);
  m_arrToolbars.clear();
  // Command ids are positions in this list, so it must be emptied together with the toolbars. Two
  // visible bars of 2 and 3 buttons then get the ids 1000 to 1001 and 1002 to 1004.
  m_arrPresses.clear();
  for (const SFakeBar& bar : bars) {
    if (bar.bVisible) m_arrToolbars.push_back(MakeToolbar(bar));
  }
  Layout();
}

// TB_BUTTONSTRUCTSIZE has to be sent before any button is added. CCS_NOPARENTALIGN stops the
// toolbar from moving itself to the parent's top edge, which would undo the stacking in Layout.
HWND FakeComposeWindow::MakeToolbar(const SFakeBar& bar) {
  const HWND hToolbar = ::CreateWindowExW(
      0, TOOLBARCLASSNAMEW, nullptr,
      WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_LIST | CCS_TOP | CCS_NOPARENTALIGN | CCS_NODIVIDER, 0, 0, 0, 0,
      m_hWnd, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // Text buttons: no pictures, and a caption only on the buttons whose style shows one.
  ::SendMessageW(hToolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(0, 0));
  ::SendMessageW(hToolbar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_MIXEDBUTTONS);
  std::vector<TBBUTTON> arrButtons;
  for (const SFakeBarButton& button : bar.arrButtons) {
    const BYTE bHidden = button.bVisible ? 0 : TBSTATE_HIDDEN;
    // The separator shares its button's hidden state, so a hidden group start leaves no stray
    // line. The first button gets none, as nothing stands before it.
    if (button.bBeginGroup && !arrButtons.empty()) {
      TBBUTTON separator{};
      separator.fsState = bHidden;
      separator.fsStyle = BTNS_SEP;
      arrButtons.push_back(separator);
    }
    const bool bCaption = button.nStyle == kMsoButtonCaption || button.nStyle == kMsoButtonIconAndCaption;
    TBBUTTON shown{};
    shown.iBitmap = I_IMAGENONE;
    // Taken before the callback is appended, so the id less kFirstCommand is the callback's index.
    // Hidden and disabled buttons use up an id as well.
    shown.idCommand = kFirstCommand + static_cast<int>(m_arrPresses.size());
    shown.fsState = static_cast<BYTE>((button.bEnabled ? TBSTATE_ENABLED : 0) | bHidden);
    shown.fsStyle = static_cast<BYTE>(BTNS_BUTTON | BTNS_AUTOSIZE | (bCaption ? BTNS_SHOWTEXT : 0));
    shown.iString = reinterpret_cast<INT_PTR>(button.strCaption.c_str());  // the toolbar keeps a copy
    arrButtons.push_back(shown);
    m_arrPresses.push_back(button.onPress);
  }
  ::SendMessageW(hToolbar, TB_ADDBUTTONSW, arrButtons.size(), reinterpret_cast<LPARAM>(arrButtons.data()));
  return hToolbar;
}

void FakeComposeWindow::Layout() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  int nTop = 0;
  for (const HWND hToolbar : m_arrToolbars) {
    ::SetWindowPos(hToolbar, nullptr, 0, nTop, client.right, 0, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SendMessageW(hToolbar, TB_AUTOSIZE, 0, 0);  // the height its buttons need
    // Screen coordinates, of which only the difference counts. With two toolbars 26 high in a
    // client area 400 high, the edit starts at 52 and is 348 high; the max below stops a small
    // window from giving it a negative height.
    RECT shown{};
    ::GetWindowRect(hToolbar, &shown);
    nTop += shown.bottom - shown.top;
  }
  ::MoveWindow(m_hBody, 0, nTop, client.right, std::max<int>(0, client.bottom - nTop), TRUE);
}

void FakeComposeWindow::BringToFront() {
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void FakeComposeWindow::Paste() { ::SendMessageW(m_hBody, WM_PASTE, 0, 0); }

LRESULT CALLBACK FakeComposeWindow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* pCreating = static_cast<FakeComposeWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    pCreating->m_hWnd = hWnd;  // before CreateWindowExW returns, for the messages of the creation
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreating));
  }
  // Null before WM_NCCREATE and again once the destructor has cleared it; such messages get the
  // default handling.
  auto* pWindow = reinterpret_cast<FakeComposeWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
  return pWindow ? pWindow->OnMessage(message, wParam, lParam) : ::DefWindowProcW(hWnd, message, wParam, lParam);
}

LRESULT FakeComposeWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      if (m_hBody) Layout();
      return 0;
    case WM_CLOSE:
      return 0;  // only its inspector's Close ends the window, so the fake always knows which are open
    case WM_COMMAND:
      if (LOWORD(wParam) == kBodyId && HIWORD(wParam) == EN_CHANGE) {
        m_fnBodyChange(TextOfWindow(m_hBody));
      } else if (std::find(m_arrToolbars.begin(), m_arrToolbars.end(), reinterpret_cast<HWND>(lParam)) !=
                 m_arrToolbars.end()) {
        ::PostMessageW(m_hWnd, kPressMessage, LOWORD(wParam), 0);
      }
      return 0;
    case kPressMessage: {
      // The subtraction is unsigned: 1003 gives 3, while an id below kFirstCommand wraps to a huge
      // number, so the one comparison rejects ids on both sides of the range.
      const std::size_t nPress = wParam - kFirstCommand;
      if (nPress >= m_arrPresses.size()) return 0;
      // A copy: the press may close the inspector, which destroys this object; nothing of it is used after.
      const std::function<void()> press = m_arrPresses[nPress];
      if (press) press();
      return 0;
    }
    default:
      return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
  }
}

}  // namespace solvane::wine

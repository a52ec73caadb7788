/*
 * Runs dialogs through RunModal and examines the windows behind them with Win32 calls. RunModal
 * blocks the test thread, so checks happen on two sides: the dialog's handlers run inside
 * RunModal, while a WindowDriver script works from its own thread. Each script ends with a command
 * that closes the dialog, and the id of that command is what RunModal must return. The tests of
 * failing handlers need no script, since a timer sets them off.
 */
#include <gtest/gtest.h>

#include "win32/windows_api.h"

#include <commctrl.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "conformance/test_dialog.h"
#include "faults.h"
#include "win32/structured_guard.h"
#include "win32/ui/ui.h"
#include "window_driver.h"

namespace solvane::win32 {
namespace {

using conformance::TestDialog;
using testing::WindowDriver;
namespace form = conformance::form;
using namespace std::chrono_literals;

// What every ui adapter does with its windows is the conformance suite's (ui_conformance_test.cpp);
// these look at the real windows behind it.
class Win32DialogTest : public ::testing::Test {
 protected:
  CWindowsUi m_ui{::GetModuleHandleW(nullptr)};
  TestDialog m_dialog{form::kTemplate};
};

// The table's dialog units as the window's pixels.
RECT DialogRect(HWND hDialog, const ui::SDialogRect& rect) {
  // Edges are converted, not sizes, because each value is rounded by itself. With a horizontal
  // base unit of 6, x 1 and width 1 put the right edge at 2 * 6 / 4 = 3; rounding both first would
  // give 2 + 2 = 4.
  RECT pixels{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
  ::MapDialogRect(hDialog, &pixels);
  return pixels;
}

TEST_F(Win32DialogTest, ControlsAreBuiltFromTheTable) {
  // Written by the init handler and read by the script, which starts only once the dialog is
  // visible.
  ui::SPixelRect listRect{};
  m_dialog.m_onInit = [&](ui::DialogView& view) { listRect = view.ControlRect(form::kList); };
  WindowDriver driver(L"Every Control", [&](HWND hDialog) {
    testing::Screenshot("win32-every-control");
    EXPECT_EQ(testing::ItemText(hDialog, form::kCheck), L"Check");
    EXPECT_EQ(testing::ItemText(hDialog, form::kLink), L"www.example.com");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hDialog, form::kDisabled)));
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hDialog, form::kHidden)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hDialog, form::kPush)));
    // A push button answers with this flag only while it is the dialog's default button.
    EXPECT_EQ(::SendMessageW(::GetDlgItem(hDialog, form::kDefault), WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON,
              DLGC_DEFPUSHBUTTON);

    // Dialog units of the table's font; the menu bar does not take from the client area.
    RECT client{};
    ::GetClientRect(hDialog, &client);
    // A client rectangle starts at 0,0, so its right and bottom are the size that the template's
    // width and height must map to.
    const RECT expected = DialogRect(hDialog, {0, 0, form::kTemplate.width, form::kTemplate.height});
    EXPECT_EQ(client.right, expected.right);
    EXPECT_EQ(client.bottom, expected.bottom);
    // Entry 9 has to be the one for form::kList, whose rectangle the init handler measured;
    // reordering the table breaks this comparison.
    const RECT list = DialogRect(hDialog, form::kControls[9].rect);
    EXPECT_EQ(listRect.left, list.left);
    EXPECT_EQ(listRect.top, list.top);
    EXPECT_EQ(listRect.right, list.right);
    EXPECT_EQ(listRect.bottom, list.bottom);

    const HMENU hMenu = ::GetMenu(hDialog);
    ASSERT_NE(hMenu, nullptr);
    wchar_t szText[64] = {};
    ::GetMenuStringW(hMenu, 0, szText, 64, MF_BYPOSITION);
    EXPECT_STREQ(szText, L"Menu");
    const HMENU hPopup = ::GetSubMenu(hMenu, 0);
    // The separator at position 1 counts as an item too.
    ASSERT_EQ(::GetMenuItemCount(hPopup), 3);
    EXPECT_EQ(::GetMenuItemID(hPopup, 0), static_cast<UINT>(form::kMenuWebSite));
    EXPECT_EQ(::GetMenuState(hPopup, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    ::GetMenuStringW(hPopup, 2, szText, 64, MF_BYPOSITION);
    EXPECT_STREQ(szText, L"About");
    ::PostMessageW(hDialog, WM_COMMAND, MAKEWPARAM(form::kMenuAbout, 0), 0);  // as the menu sends it
  });
  EXPECT_EQ(m_ui.RunModal(m_dialog, ui::kNoOwner), form::kMenuAbout);
}

TEST_F(Win32DialogTest, EditSpinProgressAndListKeepTheirValues) {
  std::wstring strEditAtEnd;
  int nSpinAtEnd = 0;
  m_dialog.m_onInit = [](ui::DialogView& view) {
    view.SetEditLimit(form::kEdit, 4);
    view.SetUpDownRange(form::kSpin, 0, 500);
    view.SetUpDownPosition(form::kSpin, 900);  // kept inside the range
    view.SetProgressRange(form::kProgress, 0, 10);
    // Past the end of the range, so the bar is expected to stop at 10.
    view.SetProgressPosition(form::kProgress, 25);
    view.SetListImages(form::kList, {4242, 16, 16, 0xFF00FF});  // no such bitmap: the list goes on without
    view.AddListColumn(form::kList, u"Status", 120);
    view.ClearList(form::kList);
    EXPECT_EQ(view.AddListRow(form::kList, 0, u"first"), 0);
    EXPECT_EQ(view.AddListRow(form::kList, 1, u"second \u00e9"), 1);
    view.EnsureListRowVisible(form::kList, 1);
  };
  // Runs when the script clicks the default button. The values are read before EndDialog, while
  // the controls still exist.
  m_dialog.m_onCommand = [&](int id, ui::DialogView& view) {
    const std::u16string strEdit = view.Text(form::kEdit);
    strEditAtEnd.assign(strEdit.begin(), strEdit.end());
    nSpinAtEnd = view.UpDownPosition(form::kSpin);
    EXPECT_EQ(view.ListRowCount(form::kList), 2);
    view.EndDialog(id);
  };
  WindowDriver driver(L"Every Control", [](HWND hDialog) {
    // The 900 asked for in the init handler was cut to 500, the top of the range 0 to 500.
    EXPECT_EQ(testing::ItemText(hDialog, form::kEdit), L"500") << "the spin writes its position into its buddy";
    EXPECT_EQ(::SendMessageW(::GetDlgItem(hDialog, form::kProgress), PBM_GETPOS, 0, 0), 10);
    const HWND hList = ::GetDlgItem(hDialog, form::kList);
    EXPECT_EQ(::SendMessageW(hList, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    wchar_t szRow[64] = {};
    LVITEMW item{};
    // The row goes in wParam and iSubItem stays 0 for the first column. The list writes straight
    // into szRow, which works because the window belongs to this process.
    item.pszText = szRow;
    item.cchTextMax = 64;
    ::SendMessageW(hList, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(szRow, L"second \u00e9");
    testing::SetItemText(hDialog, form::kEdit, L"42");  // as typed: the spin reads it back
    testing::Click(hDialog, form::kDefault);
  });
  EXPECT_EQ(m_ui.RunModal(m_dialog, ui::kNoOwner), form::kDefault);
  EXPECT_EQ(strEditAtEnd, L"42");
  EXPECT_EQ(nSpinAtEnd, 42);
}

TEST_F(Win32DialogTest, PointerOverStaticControlsReachesTheWindow) {
  std::atomic<bool> bOpen{false};
  ui::SPixelRect linkRect{};
  m_dialog.m_onInit = [&](ui::DialogView& view) { linkRect = view.ControlRect(form::kLink); };
  WindowDriver driver(L"Every Control", [&](HWND hDialog) {
    // A real pointer: the link's static control lets it through to the window.
    POINT point{(linkRect.left + linkRect.right) / 2, (linkRect.top + linkRect.bottom) / 2};
    // Kept because ClientToScreen changes point in place, and the button message below takes
    // client coordinates.
    const POINT client = point;
    ::ClientToScreen(hDialog, &point);
    ::SetCursorPos(point.x - 3, point.y);
    // The pointer first stops 3 pixels to the left, so the second call is a real change of
    // position even if it already stood on the link.
    std::this_thread::sleep_for(100ms);
    ::SetCursorPos(point.x, point.y);
    // The UI thread needs time to take the move from its queue before the click closes the dialog.
    std::this_thread::sleep_for(300ms);
    // Sent, not posted: the click below is a sent message too, and sent messages overtake posted ones.
    ::SendMessageW(hDialog, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
    testing::Click(hDialog, form::kDefault);
  });
  EXPECT_EQ(m_ui.RunModal(m_dialog, ui::kNoOwner), form::kDefault);
  ASSERT_FALSE(m_dialog.m_arrMoves.empty());
  // Only the last move is judged, since earlier ones may belong to the stop beside the middle of
  // the link.
  const ui::SPoint last = m_dialog.m_arrMoves.back();
  EXPECT_TRUE(linkRect.left < last.x && last.x < linkRect.right && linkRect.top < last.y && last.y < linkRect.bottom)
      << last.x << "," << last.y;
  ASSERT_EQ(m_dialog.m_arrButtonUps.size(), 1u);
  EXPECT_EQ(m_dialog.m_arrButtonUps[0].x, (linkRect.left + linkRect.right) / 2);
}

TEST_F(Win32DialogTest, AnExceptionFromAHandlerEndsTheWindowAndReachesTheCaller) {
  // The window's own timer sets off the handler 10 ms later, so no second thread is needed.
  m_dialog.m_onInit = [](ui::DialogView& view) { view.SetTimer(1, std::chrono::milliseconds(10)); };
  m_dialog.m_onTimer = [](unsigned, ui::DialogView&) { throw std::runtime_error("raised in a handler"); };
  EXPECT_THROW(m_ui.RunModal(m_dialog, ui::kNoOwner), std::runtime_error);
  // #32770 is the window class of the system's dialogs. FindWindowW also finds hidden windows, so
  // nullptr means the window is destroyed and not merely out of sight.
  EXPECT_EQ(::FindWindowW(L"#32770", L"Every Control"), nullptr);
  EXPECT_EQ(m_dialog.m_arrTimers.size(), 1u) << "nothing more reaches a window that failed";
}

TEST_F(Win32DialogTest, AFaultInAHandlerEndsTheWindowAndReachesTheCallerAsAnException) {
  m_dialog.m_onInit = [](ui::DialogView& view) { view.SetTimer(1, std::chrono::milliseconds(10)); };
  m_dialog.m_onTimer = [](unsigned, ui::DialogView&) { testing::WriteThroughNull(); };
  // Stays 0 if RunModal returns normally, and the comparison with the access violation's code then
  // fails.
  DWORD dwCode = 0;
  try {
    m_ui.RunModal(m_dialog, ui::kNoOwner);
  } catch (const StructuredException& fault) {
    dwCode = fault.Code();
  }
  EXPECT_EQ(dwCode, static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
  EXPECT_EQ(::FindWindowW(L"#32770", L"Every Control"), nullptr);
  // The init handler is still in place and sets the timer again, so this second run closes itself
  // at the first tick.
  m_dialog.m_onTimer = [](unsigned, ui::DialogView& view) { view.EndDialog(ui::kIdOk); };
  EXPECT_EQ(m_ui.RunModal(m_dialog, ui::kNoOwner), ui::kIdOk) << "the next window runs as usual";
}

TEST_F(Win32DialogTest, NestedWindowsAreOwnedByTheirOwner) {
  TestDialog inner(form::kNoCloseBoxTemplate);
  HWND hOuter = nullptr;
  m_dialog.m_onCommand = [&](int id, ui::DialogView& view) {
    if (id != form::kPush) return view.EndDialog(id);
    // Blocks inside the outer dialog's command handler until the inner window closes, so the outer
    // one is still open and waiting all that time.
    EXPECT_EQ(m_ui.RunModal(inner, ui::Owner(view)), form::kDefault);
  };
  WindowDriver driver(L"Every Control", [&](HWND hDialog) {
    hOuter = hDialog;
    ::PostMessageW(::GetDlgItem(hDialog, form::kPush), BM_CLICK, 0, 0);
    // The push button's click is posted, as a sent one would not return before the inner window
    // had closed.
    const HWND hInner = testing::WaitForDialog(L"No Close Box");
    // A failed assertion leaves only the script; the driver then finds the outer window still
    // open, reports it and calls EndDialog on it.
    ASSERT_NE(hInner, nullptr);
    EXPECT_EQ(::GetWindow(hInner, GW_OWNER), hDialog);
    EXPECT_FALSE(::IsWindowEnabled(hDialog)) << "a modal window disables its owner";
    testing::Click(hInner, form::kDefault);
    // The outer window can take its cancel only after the inner one has gone and it is enabled
    // again.
    ASSERT_TRUE(testing::WaitUntilGone(hInner));
    testing::Click(hDialog, ui::kIdCancel);
  });
  EXPECT_EQ(m_ui.RunModal(m_dialog, ui::kNoOwner), ui::kIdCancel);
}

}  // namespace
}  // namespace solvane::win32

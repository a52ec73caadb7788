/*
 * Carries out a dialog's operations on its real Windows controls. Calls name a control by id,
 * which is looked up afresh in the window and then turned into window messages or API calls, with
 * text converted between UTF-16 and wide strings on the way. Positions are clamped to the range
 * the control itself reports, so a range has to be set before the position that relies on it.
 * Progress posters share a target with the view, which closes it when the window goes.
 */
#include "win32/ui/dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <limits>
#include <string>

#include "text/wide.h"

namespace solvane::win32 {

namespace {

// COLORREF keeps red in its lowest byte, the reverse of the 0xRRGGBB input: 0xFF8000 becomes
// 0x000080FF.
COLORREF ColorRef(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

// Keeps pointers to the template and the context, so both must outlive the view. The controls must
// already exist here, because the constructor sends messages to them.
CWindowsDialogView::CWindowsDialogView(HWND hWnd, const ui::SDialogTemplate& dialogTemplate, SUiContext& context)
    : m_hWnd(hWnd), m_pTemplate(&dialogTemplate), m_pContext(&context), m_spPostTarget(std::make_shared<SPostTarget>()) {
  for (const ui::SControlTemplate& control : dialogTemplate.controls) {
    // Full-row selection is an extended list-view style, which can be set only by message and not
    // through the dialog template.
    if (control.kind == ui::ControlKind::kListView && (control.style & ui::ControlStyle::kFullRowSelect)) {
      Send(control.id, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    }
  }
}

CWindowsDialogView::~CWindowsDialogView() { ClosePosts(); }

// Clears the flag under the mutex of the target given to every poster. Calling it again is
// harmless, so the destructor may follow an earlier call made as the window closed.
void CWindowsDialogView::ClosePosts() {
  std::lock_guard lock(m_spPostTarget->mutex);
  m_spPostTarget->bOpen = false;
}

HWND CWindowsDialogView::Control(int id) const { return ::GetDlgItem(m_hWnd, id); }

// Returns 0 for a missing control, which callers read as an empty count or range.
LRESULT CWindowsDialogView::Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  const HWND hControl = Control(id);
  return hControl ? ::SendMessageW(hControl, message, wParam, lParam) : 0;
}

bool CWindowsDialogView::IsLink(HWND hControl) const {
  const int nId = ::GetDlgCtrlID(hControl);
  return std::any_of(m_pTemplate->controls.begin(), m_pTemplate->controls.end(), [nId](const auto& control) {
    return control.kind == ui::ControlKind::kLink && control.id == nId;
  });
}

std::u16string CWindowsDialogView::Text(int id) const {
  const HWND hControl = Control(id);
  if (!hControl) return {};
  // The extra unit holds the terminator that GetWindowTextW writes: "abc" needs a buffer of 4 and
  // returns 3. The second resize drops the terminator and any surplus, since the reported length
  // may exceed the real one.
  std::wstring strText(static_cast<std::size_t>(::GetWindowTextLengthW(hControl)) + 1, L'\0');
  strText.resize(static_cast<std::size_t>(::GetWindowTextW(hControl, strText.data(), static_cast<int>(strText.size()))));
  return text::NarrowUnits(strText);
}

void CWindowsDialogView::SetText(int id, std::u16string_view text) {
  ::SetDlgItemTextW(m_hWnd, id, text::WidenUnits(text).c_str());
}

// A button in the indeterminate state counts as not checked.
bool CWindowsDialogView::IsChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }

void CWindowsDialogView::SetChecked(int id, bool checked) {
  ::CheckDlgButton(m_hWnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

bool CWindowsDialogView::IsEnabled(int id) const {
  const HWND hControl = Control(id);
  return hControl && ::IsWindowEnabled(hControl);
}

void CWindowsDialogView::Enable(int id, bool enabled) {
  if (const HWND hControl = Control(id)) ::EnableWindow(hControl, enabled);
}

bool CWindowsDialogView::IsVisible(int id) const {
  // The control's own flag: while the window opens it is not yet on screen itself.
  const HWND hControl = Control(id);
  return hControl && (::GetWindowLongW(hControl, GWL_STYLE) & WS_VISIBLE) != 0;
}

void CWindowsDialogView::Show(int id, bool visible) {
  if (const HWND hControl = Control(id)) ::ShowWindow(hControl, visible ? SW_SHOW : SW_HIDE);
}

void CWindowsDialogView::SetFocus(int id) {
  const HWND hControl = Control(id);
  if (!hControl) return;
  // Through the dialog manager, so the default button follows the focus.
  ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hControl), TRUE);
  // Recorded only when the control exists; the window procedure reads it through FocusWasSet.
  m_bFocusSet = true;
}

void CWindowsDialogView::SetProgressRange(int id, int low, int high) {
  Send(id, PBM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

void CWindowsDialogView::SetProgressPosition(int id, int position) {
  // TRUE asks for the low limit and FALSE for the high one.
  const auto low = static_cast<int>(Send(id, PBM_GETRANGE, TRUE, 0));
  const auto high = static_cast<int>(Send(id, PBM_GETRANGE, FALSE, 0));
  // std::clamp needs its bounds in order, and a range may be set reversed. With a range of 0 to
  // 100, position 120 becomes 100.
  Send(id, PBM_SETPOS, static_cast<WPARAM>(std::clamp(position, std::min(low, high), std::max(low, high))));
}

// The poster gets the control's handle as it is now, not its id, so it needs no lookup through the
// view later.
std::shared_ptr<ui::ProgressPoster> CWindowsDialogView::MakeProgressPoster(int id) {
  return std::make_shared<CWindowsProgressPoster>(m_spPostTarget, Control(id));
}

// Loads a strip of equal cells from the resources, builds a masked image list from it and gives
// that to the list view. Each early return leaves the images the list already has.
void CWindowsDialogView::SetListImages(int id, const ui::SImageStrip& images) {
  const HWND hList = Control(id);
  // A zero cell width would divide by zero below.
  if (!hList || images.cellWidth <= 0 || images.cellHeight <= 0) return;
  const auto hBitmap = static_cast<HBITMAP>(
      ::LoadImageW(m_pContext->hResources, MAKEINTRESOURCEW(images.bitmapId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!hBitmap) return;
  BITMAP bitmap{};
  ::GetObjectW(hBitmap, sizeof bitmap, &bitmap);
  // The initial capacity is the number of cells in the strip: 64 pixels at 16 per cell make 4. A
  // strip narrower than one cell still asks for 1.
  const HIMAGELIST hImages =
      ::ImageList_Create(images.cellWidth, images.cellHeight, ILC_COLOR24 | ILC_MASK,
                         std::max(1, static_cast<int>(bitmap.bmWidth) / images.cellWidth), 1);
  // The image list copies the pixels, so the bitmap can be deleted right after, whether or not the
  // list was made.
  if (hImages) ::ImageList_AddMasked(hImages, hBitmap, ColorRef(images.maskColor));
  ::DeleteObject(hBitmap);
  if (!hImages) return;
  // The list view destroys the list it holds when it goes; the one it held before is this call's to free.
  const auto hPrevious = reinterpret_cast<HIMAGELIST>(
      ::SendMessageW(hList, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(hImages)));
  if (hPrevious) ::ImageList_Destroy(hPrevious);
}

void CWindowsDialogView::AddListColumn(int id, std::u16string_view heading, int widthPixels) {
  const HWND hList = Control(id);
  if (!hList) return;
  // A list view has no message for its column count, so the header control is asked. The count is
  // also the index that puts the new column last.
  const auto hHeader = reinterpret_cast<HWND>(::SendMessageW(hList, LVM_GETHEADER, 0, 0));
  const auto nColumns = hHeader ? static_cast<int>(::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0)) : 0;
  std::wstring strHeading = text::WidenUnits(heading);
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = widthPixels;
  // pszText is not const, so it points into a local copy that lives until the message returns.
  column.pszText = strHeading.data();
  column.iSubItem = nColumns;
  ::SendMessageW(hList, LVM_INSERTCOLUMNW, static_cast<WPARAM>(nColumns), reinterpret_cast<LPARAM>(&column));
}

// Appends a row and returns the index the control gave it, or -1 when the list is missing or
// refuses the row.
int CWindowsDialogView::AddListRow(int id, int image, std::u16string_view text) {
  const HWND hList = Control(id);
  if (!hList) return -1;
  std::wstring strText = text::WidenUnits(text);
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE;
  // The current row count is the index just past the last row: with 3 rows the new one is asked
  // for at 3.
  item.iItem = static_cast<int>(::SendMessageW(hList, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = strText.data();
  item.iImage = image;
  return static_cast<int>(::SendMessageW(hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

void CWindowsDialogView::ClearList(int id) { Send(id, LVM_DELETEALLITEMS); }

int CWindowsDialogView::ListRowCount(int id) const { return static_cast<int>(Send(id, LVM_GETITEMCOUNT)); }

// FALSE means a partly visible row is not enough, so the list scrolls until the row shows whole.
void CWindowsDialogView::EnsureListRowVisible(int id, int row) { Send(id, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE); }

void CWindowsDialogView::SetEditLimit(int id, int maxUnits) { Send(id, EM_SETLIMITTEXT, static_cast<WPARAM>(maxUnits)); }

void CWindowsDialogView::SetUpDownRange(int id, int low, int high) {
  Send(id, UDM_SETRANGE32, static_cast<WPARAM>(low), static_cast<LPARAM>(high));
}

void CWindowsDialogView::SetUpDownPosition(int id, int position) {
  // Both stay 0 when the control is missing, and the clamp below still has valid bounds.
  int low = 0;
  int high = 0;
  Send(id, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  // The control writes the position into its buddy; clamp first, since versions differ in whether they do.
  Send(id, UDM_SETPOS32, 0, static_cast<LPARAM>(std::clamp(position, std::min(low, high), std::max(low, high))));
}

int CWindowsDialogView::UpDownPosition(int id) const {
  BOOL bError = FALSE;
  // Reads the buddy's number back first, so typed digits count.
  return static_cast<int>(Send(id, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&bError)));
}

void CWindowsDialogView::StartTimer(unsigned id, std::chrono::milliseconds period) {
  // The port keeps the period within USER_TIMER_MAXIMUM; Windows raises one below USER_TIMER_MINIMUM.
  ::SetTimer(m_hWnd, id, static_cast<UINT>(period.count()), nullptr);
}

void CWindowsDialogView::KillTimer(unsigned id) { ::KillTimer(m_hWnd, id); }

// The control's rectangle in the dialog's client coordinates, converted from the screen as two
// corner points. A missing control gives all zeros.
ui::SPixelRect CWindowsDialogView::ControlRect(int id) const {
  RECT rect{};
  if (const HWND hControl = Control(id)) {
    ::GetWindowRect(hControl, &rect);
    ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  }
  return {rect.left, rect.top, rect.right, rect.bottom};
}

void CWindowsDialogView::CaptureMouse() { ::SetCapture(m_hWnd); }

void CWindowsDialogView::ReleaseMouse() {
  // Releases the capture only when this dialog holds it, so another window's capture is left
  // alone.
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CWindowsDialogView::SetCursor(int cursorId) {
  HCURSOR hCursor = nullptr;
  if (cursorId != ui::kArrowCursor) hCursor = ::LoadCursorW(m_pContext->hResources, MAKEINTRESOURCEW(cursorId));
  // The arrow also stands in when the requested resource cannot be loaded.
  if (!hCursor) hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  m_hCursor = hCursor;
  // While a wait cursor is counted, the choice is only remembered and the pointer on screen stays
  // as it is.
  if (m_pContext->nWaitCursorCount == 0) ::SetCursor(hCursor);
}

// Windows only marks the dialog as ending here; the window goes once the dialog procedure has
// returned.
void CWindowsDialogView::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

}  // namespace solvane::win32

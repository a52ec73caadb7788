/*
 * Keeps a dialog's controls as plain data built from its template and serves two sides: the
 * program, which reads and changes controls by id, and a simulated user, who clicks and types.
 * Control access by id mostly goes through Find, which checks the thread, the id and the control's
 * kind; on a problem it reports and the call does nothing or returns a neutral value. Progress
 * from other threads waits in a shared queue until DrainPosts applies it on the UI thread.
 */
#include "sim/ui/dialog.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "sim/ui/ui.h"
#include "text/decimal.h"

namespace solvane::sim {

using ui::ControlKind;

namespace {

// An empty list accepts every kind, which is how callers of Find ask for a control of no
// particular kind.
bool IsOneOf(ControlKind kind, std::initializer_list<ControlKind> kinds) {
  return kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

int ToPixels(int units, int baseUnit, int unitsPerBase) {
  // Adding half the divisor rounds to the nearest pixel for values from zero up: 7 units with a
  // base of 6 and 4 units per base give (42 + 2) / 4 = 11, for an exact 10.5.
  return (units * baseUnit + unitsPerBase / 2) / unitsPerBase;
}

}  // namespace

// With bRange set, nFirst and nSecond are the low and high ends; otherwise nFirst is the position
// and nSecond is unused.
struct SPost {
  int id;
  bool bRange;
  int nFirst;
  int nSecond;
};

// Progress updates on their way from other threads to the UI thread.
struct SPostQueue {
  std::mutex mutex;
  bool bClosed = false;
  std::vector<SPost> arrPosts;

  // Posts that arrive after closing are dropped silently, so a worker thread need not know whether
  // the dialog still exists.
  void Push(const SPost& post) {
    std::lock_guard lock(mutex);
    if (!bClosed) {
      arrPosts.push_back(post);
    }
  }
};

namespace {

// Shares ownership of the queue and holds no pointer to the view, so it may outlive the dialog.
class CHeadlessProgressPoster final : public ui::ProgressPoster {
 public:
  CHeadlessProgressPoster(std::shared_ptr<SPostQueue> posts, int id) : m_spPosts(std::move(posts)), m_nId(id) {}

  void PostRange(int low, int high) override { m_spPosts->Push(SPost{m_nId, true, low, high}); }
  void PostPosition(int position) override { m_spPosts->Push(SPost{m_nId, false, position, 0}); }

 private:
  std::shared_ptr<SPostQueue> m_spPosts;
  int m_nId;
};

}  // namespace

CHeadlessDialogView::CHeadlessDialogView(CHeadlessUi& ui, const ui::SDialogTemplate& dialogTemplate, int key)
    : m_pUi(&ui), m_pTemplate(&dialogTemplate), m_nKey(key), m_spPosts(std::make_shared<SPostQueue>()) {
  // The template is also kept by pointer for its id, so it must outlive the view.
  for (const ui::SControlTemplate& control : dialogTemplate.controls) {
    SControlState& state = m_arrControls.emplace_back(
        SControlState{.id = control.id, .kind = control.kind, .style = control.style, .rect = control.rect,
                      .text = std::u16string(control.text)});
    state.enabled = (control.style & ui::ControlStyle::kDisabled) == 0;
    state.visible = (control.style & ui::ControlStyle::kHidden) == 0;
  }
}

// Posters may still hold the queue, so it is closed here to stop it collecting posts that nobody
// will drain.
CHeadlessDialogView::~CHeadlessDialogView() { ClosePosts(); }

void CHeadlessDialogView::Report(std::string_view problem) const {
  m_pUi->ReportError("window " + std::to_string(m_pTemplate->id) + ": " + std::string(problem));
}

bool CHeadlessDialogView::OnUiThread(std::string_view operation) const {
  if (m_pUi->OnUiThread()) {
    return true;
  }
  Report(std::string(operation) + " off the UI thread");
  return false;
}

// Returns null after reporting the problem. The thread is checked first, so the controls are not
// searched from another thread. kNoControlId never matches, and if an id occurs twice the first
// control wins.
const SControlState* CHeadlessDialogView::Find(int id, std::string_view operation,
                                              std::initializer_list<ControlKind> kinds) const {
  const std::string strWhat = std::string(operation) + " on control " + std::to_string(id);
  if (!OnUiThread(strWhat)) {
    return nullptr;
  }
  const auto it = std::find_if(m_arrControls.begin(), m_arrControls.end(), [id](const SControlState& control) {
    return id != ui::kNoControlId && control.id == id;
  });
  if (it == m_arrControls.end()) {
    Report(strWhat + ": no such control");
    return nullptr;
  }
  if (!IsOneOf(it->kind, kinds)) {
    Report(strWhat + ": not a control of that kind");
    return nullptr;
  }
  return &*it;
}

SControlState* CHeadlessDialogView::Find(int id, std::string_view operation,
                                        std::initializer_list<ControlKind> kinds) {
  // Casting const away is sound because this overload runs on a non-const view, whose controls are
  // not const either.
  return const_cast<SControlState*>(std::as_const(*this).Find(id, operation, kinds));
}

// Unlike Find, this makes no thread check and reports nothing; an unknown id throws.
const SControlState& CHeadlessDialogView::Control(int id) const {
  for (const SControlState& control : m_arrControls) {
    if (id != ui::kNoControlId && control.id == id) {
      return control;
    }
  }
  throw std::out_of_range("no control " + std::to_string(id));
}

std::u16string CHeadlessDialogView::Text(int id) const {
  const SControlState* pControl = Find(id, "Text", {});
  return pControl == nullptr ? std::u16string() : pControl->text;
}

void CHeadlessDialogView::SetText(int id, std::u16string_view text) {
  if (SControlState* pControl = Find(id, "SetText", {})) {
    // The edit limit is not applied here; it binds only what UserType enters.
    pControl->text = text;
  }
}

bool CHeadlessDialogView::IsChecked(int id) const {
  const SControlState* pControl = Find(id, "IsChecked", {ControlKind::kCheckBox, ControlKind::kRadioButton});
  return pControl != nullptr && pControl->checked;
}

void CHeadlessDialogView::SetChecked(int id, bool checked) {
  if (SControlState* pControl = Find(id, "SetChecked", {ControlKind::kCheckBox, ControlKind::kRadioButton})) {
    // Sets this one control only. Clearing the other radio buttons of a group happens in
    // UserClick.
    pControl->checked = checked;
  }
}

bool CHeadlessDialogView::IsEnabled(int id) const {
  const SControlState* pControl = Find(id, "IsEnabled", {});
  return pControl != nullptr && pControl->enabled;
}

void CHeadlessDialogView::Enable(int id, bool enabled) {
  if (SControlState* pControl = Find(id, "Enable", {})) {
    pControl->enabled = enabled;
  }
}

bool CHeadlessDialogView::IsVisible(int id) const {
  const SControlState* pControl = Find(id, "IsVisible", {});
  return pControl != nullptr && pControl->visible;
}

void CHeadlessDialogView::Show(int id, bool visible) {
  if (SControlState* pControl = Find(id, "Show", {})) {
    pControl->visible = visible;
  }
}

void CHeadlessDialogView::SetFocus(int id) {
  if (Find(id, "SetFocus", {}) != nullptr) {
    m_nFocusId = id;
  }
}

void CHeadlessDialogView::SetPosition(SControlState& control, int position) {
  // std::clamp needs its lower bound first, so the ends are sorted to allow a reversed range: with
  // low 100 and high 0, position 120 becomes 100.
  control.position = std::clamp(position, std::min(control.low, control.high), std::max(control.low, control.high));
  if (control.kind == ControlKind::kProgressBar) {
    // Keeps the history of positions as clamped, repeats included.
    control.positions.push_back(control.position);
  }
}

void CHeadlessDialogView::SetProgressRange(int id, int low, int high) {
  if (SControlState* pControl = Find(id, "SetProgressRange", {ControlKind::kProgressBar})) {
    pControl->low = low;
    pControl->high = high;
    // Pulls the old position into the new range directly instead of through SetPosition, so a
    // range change adds nothing to the history.
    pControl->position = std::clamp(pControl->position, std::min(low, high), std::max(low, high));
  }
}

void CHeadlessDialogView::SetProgressPosition(int id, int position) {
  if (SControlState* pControl = Find(id, "SetProgressPosition", {ControlKind::kProgressBar})) {
    SetPosition(*pControl, position);
  }
}

std::shared_ptr<ui::ProgressPoster> CHeadlessDialogView::MakeProgressPoster(int id) {
  // Checks the id early, on the UI thread, so a wrong one is reported here and not first when a
  // post is drained.
  if (Find(id, "MakeProgressPoster", {ControlKind::kProgressBar}) == nullptr) {
    return nullptr;
  }
  return std::make_shared<CHeadlessProgressPoster>(m_spPosts, id);
}

void CHeadlessDialogView::SetListImages(int id, const ui::SImageStrip& images) {
  if (SControlState* pControl = Find(id, "SetListImages", {ControlKind::kListView})) {
    pControl->images = images;
  }
}

void CHeadlessDialogView::AddListColumn(int id, std::u16string_view heading, int widthPixels) {
  if (SControlState* pControl = Find(id, "AddListColumn", {ControlKind::kListView})) {
    pControl->columns.push_back(SListColumn{std::u16string(heading), widthPixels});
  }
}

int CHeadlessDialogView::AddListRow(int id, int image, std::u16string_view text) {
  SControlState* pControl = Find(id, "AddListRow", {ControlKind::kListView});
  if (pControl == nullptr) {
    return -1;
  }
  pControl->rows.push_back(SListRow{image, std::u16string(text)});
  // The result is the new row's zero-based index, while -1 stands for failure.
  return static_cast<int>(pControl->rows.size()) - 1;
}

void CHeadlessDialogView::ClearList(int id) {
  if (SControlState* pControl = Find(id, "ClearList", {ControlKind::kListView})) {
    pControl->rows.clear();
    // The remembered row no longer exists, so it goes back to -1, meaning none.
    pControl->visibleRow = -1;
  }
}

int CHeadlessDialogView::ListRowCount(int id) const {
  const SControlState* pControl = Find(id, "ListRowCount", {ControlKind::kListView});
  return pControl == nullptr ? 0 : static_cast<int>(pControl->rows.size());
}

void CHeadlessDialogView::EnsureListRowVisible(int id, int row) {
  SControlState* pControl = Find(id, "EnsureListRowVisible", {ControlKind::kListView});
  if (pControl == nullptr) {
    return;
  }
  if (row < 0 || row >= static_cast<int>(pControl->rows.size())) {
    Report("EnsureListRowVisible: no row " + std::to_string(row));
    return;
  }
  pControl->visibleRow = row;
}

void CHeadlessDialogView::SetEditLimit(int id, int maxUnits) {
  if (SControlState* pControl = Find(id, "SetEditLimit", {ControlKind::kEdit})) {
    pControl->editLimit = maxUnits;
  }
}

void CHeadlessDialogView::SetUpDownRange(int id, int low, int high) {
  if (SControlState* pControl = Find(id, "SetUpDownRange", {ControlKind::kUpDown})) {
    pControl->low = low;
    pControl->high = high;
  }
}

void CHeadlessDialogView::SetUpDownPosition(int id, int position) {
  SControlState* pControl = Find(id, "SetUpDownPosition", {ControlKind::kUpDown});
  if (pControl == nullptr) {
    return;
  }
  SetPosition(*pControl, position);
  // The buddy is the control just before this one in template order, and the first control has
  // none. By then the position has already been stored; only the text update is skipped.
  if (pControl == &m_arrControls.front()) {
    Report("SetUpDownPosition: the spin control has no buddy before it");
    return;
  }
  (pControl - 1)->text = text::ToDecimal(pControl->position);
}

int CHeadlessDialogView::UpDownPosition(int id) const {
  const SControlState* pControl = Find(id, "UpDownPosition", {ControlKind::kUpDown});
  // A failed lookup also gives 0, so 0 alone does not prove that the control was found.
  return pControl == nullptr ? 0 : pControl->position;
}

void CHeadlessDialogView::StartTimer(unsigned id, std::chrono::milliseconds period) {
  if (OnUiThread("SetTimer")) {
    // The clock receives the view's key along with the timer id, and KillTimer must pass the same
    // pair.
    m_pUi->Clock().SetTimer(m_nKey, id, period);
  }
}

void CHeadlessDialogView::KillTimer(unsigned id) {
  if (OnUiThread("KillTimer")) {
    m_pUi->Clock().KillTimer(m_nKey, id);
  }
}

ui::SPixelRect CHeadlessDialogView::ControlRect(int id) const {
  const SControlState* pControl = Find(id, "ControlRect", {});
  if (pControl == nullptr) {
    return {};
  }
  const ui::SDialogRect& rect = pControl->rect;
  // The far edges are converted from x + width and y + height, not from the sizes alone, so
  // adjoining controls meet without gap or overlap. With a base of 6, x 1 and width 1 give edges 2
  // and 3, and a neighbour at x 2 also starts at 3; rounding the width by itself would end at 4.
  return ui::SPixelRect{ToPixels(rect.x, kBaseUnitX, 4), ToPixels(rect.y, kBaseUnitY, 8),
                        ToPixels(rect.x + rect.width, kBaseUnitX, 4), ToPixels(rect.y + rect.height, kBaseUnitY, 8)};
}

void CHeadlessDialogView::Record(CursorEvent event, int value) {
  m_pUi->RecordCursor(SCursorRecord{event, value, m_pTemplate->id, m_pUi->Clock().Now()});
}

void CHeadlessDialogView::CaptureMouse() {
  if (OnUiThread("CaptureMouse")) {
    m_bCapture = true;
    Record(CursorEvent::kCapture, 0);
  }
}

void CHeadlessDialogView::ReleaseMouse() {
  if (OnUiThread("ReleaseMouse")) {
    m_bCapture = false;
    Record(CursorEvent::kRelease, 0);
  }
}

void CHeadlessDialogView::SetCursor(int cursorId) {
  if (OnUiThread("SetCursor")) {
    Record(CursorEvent::kSetCursor, cursorId);
  }
}

void CHeadlessDialogView::EndDialog(int result) {
  if (!OnUiThread("EndDialog")) {
    return;
  }
  // Only notes the end and the result; the controls stay as they are. A later call replaces the
  // result.
  m_bEnded = true;
  m_nResult = result;
}

// Adds to Find the limit that a user cannot act on a disabled or hidden control, though the
// program's own setters can.
SControlState* CHeadlessDialogView::FindForUser(int id, std::string_view action) {
  SControlState* pControl = Find(id, action, {});
  if (pControl != nullptr && !(pControl->enabled && pControl->visible)) {
    Report(std::string(action) + " on control " + std::to_string(id) + ": the control is disabled or hidden");
    return nullptr;
  }
  return pControl;
}

// Returns the id of the clicked button, after its check state has changed, or nothing if the click
// could not happen.
std::optional<int> CHeadlessDialogView::UserClick(int id) {
  SControlState* pControl = FindForUser(id, "click");
  if (pControl == nullptr) {
    return std::nullopt;
  }
  switch (pControl->kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefaultPushButton:
      break;
    case ControlKind::kCheckBox:
      pControl->checked = !pControl->checked;
      break;
    case ControlKind::kRadioButton: {
      // The group runs from the closest group start at or before the button to the next group start.
      const auto index = static_cast<std::size_t>(pControl - m_arrControls.data());
      std::size_t first = index;
      // Ends at index 0 if no control up to the button starts a group.
      while (first > 0 && (m_arrControls[first].style & ui::ControlStyle::kGroupStart) == 0) {
        --first;
      }
      for (std::size_t i = first; i < m_arrControls.size(); ++i) {
        // The test i > first keeps the group's own start from ending the loop. With group starts
        // at 2 and 5, a click on radio button 3 covers 2 to 4 and leaves only 3 checked.
        if (i > first && (m_arrControls[i].style & ui::ControlStyle::kGroupStart) != 0) {
          break;
        }
        if (m_arrControls[i].kind == ControlKind::kRadioButton) {
          m_arrControls[i].checked = i == index;
        }
      }
      break;
    }
    default:
      Report("click on control " + std::to_string(id) + ": not a button");
      return std::nullopt;
  }
  return id;
}

// Clicks only when the state has to change, so a control already in the wanted state yields no
// command, even if it is disabled.
std::optional<int> CHeadlessDialogView::UserSetCheck(int id, bool checked) {
  const SControlState* pControl = Find(id, "set check", {ControlKind::kCheckBox, ControlKind::kRadioButton});
  if (pControl == nullptr || pControl->checked == checked) {
    return std::nullopt;
  }
  if (pControl->kind == ControlKind::kRadioButton && !checked) {
    Report("set check on control " + std::to_string(id) + ": a click cannot clear a radio button");
    return std::nullopt;
  }
  return UserClick(id);
}

void CHeadlessDialogView::UserType(int id, std::u16string_view text) {
  if (SControlState* pControl = FindForUser(id, "type")) {
    if (pControl->kind != ControlKind::kEdit) {
      Report("type into control " + std::to_string(id) + ": not an edit");
      return;
    }
    // Typing replaces the whole text. A limit of zero or less means no limit; with a limit of 3,
    // "12345" becomes "123", counted in UTF-16 units.
    const std::size_t limit = pControl->editLimit > 0 ? static_cast<std::size_t>(pControl->editLimit) : text.size();
    pControl->text = text.substr(0, limit);
  }
}

// Picks the id that Enter triggers: the first default button, or kIdOk if the dialog has none. A
// default button that is disabled or hidden gives nothing, with no fallback to kIdOk.
std::optional<int> CHeadlessDialogView::EnterCommand() const {
  const auto it = std::find_if(m_arrControls.begin(), m_arrControls.end(), [](const SControlState& control) {
    return control.kind == ControlKind::kDefaultPushButton;
  });
  if (it == m_arrControls.end()) {
    return ui::kIdOk;
  }
  if (!(it->enabled && it->visible)) {
    return std::nullopt;
  }
  return it->id;
}

void CHeadlessDialogView::DrainPosts() {
  std::vector<SPost> arrPosts;
  {
    std::lock_guard lock(m_spPosts->mutex);
    // Takes the whole batch under the lock and applies it after release, so posting threads wait
    // only for the swap. Posts that arrive meanwhile stay for the next drain.
    arrPosts.swap(m_spPosts->arrPosts);
  }
  // Applied in posting order, since a position is clamped to the range in force at that moment.
  // This must run on the UI thread: elsewhere each setter reports and the batch, already taken
  // from the queue, is lost.
  for (const SPost& post : arrPosts) {
    if (post.bRange) {
      SetProgressRange(post.id, post.nFirst, post.nSecond);
    } else {
      SetProgressPosition(post.id, post.nFirst);
    }
  }
}

void CHeadlessDialogView::ClosePosts() {
  // Closing and clearing share one lock, so no post can slip in between them and remain in the
  // queue.
  std::lock_guard lock(m_spPosts->mutex);
  m_spPosts->bClosed = true;
  m_spPosts->arrPosts.clear();
}

}  // namespace solvane::sim

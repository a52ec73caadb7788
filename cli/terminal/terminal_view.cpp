/*
 * Keeps the state of one window's controls in memory, in template order. The window changes it
 * through the setters, a driver through Click and Type, and other threads through progress
 * posters. Posters never touch the controls: they push into a shared, locked queue, and DrainPosts
 * later replays it on the UI thread through the same setters. Lookups by id go through Find, which
 * throws for an unknown one. Click only changes state and returns the command, which the caller
 * must deliver to the dialog.
 */
#include "cli/terminal/terminal_view.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "text/decimal.h"

namespace solvane::cli {

using ui::ControlKind;

// Progress updates on their way from other threads to the UI thread.
struct STerminalPostQueue {
  // For a range, nFirst and nSecond are its low and high ends; for a position, nFirst holds it and
  // nSecond is unused.
  struct SPost {
    int id;
    bool bRange;
    int nFirst;
    int nSecond;
  };

  std::mutex mutex;
  bool bClosed = false;
  std::vector<SPost> arrPosts;

  // Tests bClosed under the lock ClosePosts takes, so no post can slip in after the queue was
  // cleared.
  void Push(const SPost& post) {
    std::lock_guard lock(mutex);
    if (!bClosed) arrPosts.push_back(post);
  }
};

namespace {

// Shares ownership of the queue, not of the view, so a worker may still hold and use a poster
// after the window is gone.
class CTerminalProgressPoster final : public ui::ProgressPoster {
 public:
  CTerminalProgressPoster(std::shared_ptr<STerminalPostQueue> spPosts, int id) : m_spPosts(std::move(spPosts)), m_nId(id) {}

  void PostRange(int low, int high) override { m_spPosts->Push({m_nId, true, low, high}); }
  void PostPosition(int position) override { m_spPosts->Push({m_nId, false, position, 0}); }

 private:
  std::shared_ptr<STerminalPostQueue> m_spPosts;
  int m_nId;
};

}  // namespace

// Only the template's address is kept, so the template must outlive the view. Controls are added
// nowhere else, so references from Find stay valid.
CTerminalDialogView::CTerminalDialogView(const ui::SDialogTemplate& dialogTemplate)
    : m_pTemplate(&dialogTemplate), m_spPosts(std::make_shared<STerminalPostQueue>()) {
  for (const ui::SControlTemplate& control : dialogTemplate.controls) {
    STerminalControl& state =
        m_arrControls.emplace_back(STerminalControl{control.id, control.kind, control.style, std::u16string(control.text)});
    state.enabled = (control.style & ui::ControlStyle::kDisabled) == 0;
    state.visible = (control.style & ui::ControlStyle::kHidden) == 0;
  }
}

CTerminalDialogView::~CTerminalDialogView() { ClosePosts(); }

STerminalControl& CTerminalDialogView::Find(int id) {
  // as_const selects the const overload; without it this would call itself forever.
  return const_cast<STerminalControl&>(std::as_const(*this).Find(id));
}

const STerminalControl& CTerminalDialogView::Find(int id) const {
  const auto it = std::find_if(m_arrControls.begin(), m_arrControls.end(),
                               [id](const STerminalControl& control) { return control.id == id; });
  // kNoControlId is refused even if a template entry carries it, as it cannot tell controls apart.
  if (it == m_arrControls.end() || id == ui::kNoControlId) {
    throw std::out_of_range("window " + std::to_string(m_pTemplate->id) + " has no control " + std::to_string(id));
  }
  return *it;
}

const STerminalControl& CTerminalDialogView::Control(int id) const { return Find(id); }

std::u16string CTerminalDialogView::Text(int id) const { return Find(id).text; }

// Does not apply the edit limit, which binds Type alone.
void CTerminalDialogView::SetText(int id, std::u16string_view text) {
  STerminalControl& control = Find(id);
  control.text = text;
}

bool CTerminalDialogView::IsChecked(int id) const { return Find(id).checked; }
void CTerminalDialogView::SetChecked(int id, bool checked) { Find(id).checked = checked; }
bool CTerminalDialogView::IsEnabled(int id) const { return Find(id).enabled; }
void CTerminalDialogView::Enable(int id, bool enabled) { Find(id).enabled = enabled; }
bool CTerminalDialogView::IsVisible(int id) const { return Find(id).visible; }
void CTerminalDialogView::Show(int id, bool visible) { Find(id).visible = visible; }
void CTerminalDialogView::SetFocus(int) {}

void CTerminalDialogView::SetPosition(STerminalControl& control, int position) {
  // The ends may come reversed, and std::clamp needs them ordered: with low 10 and high 0,
  // position 15 becomes 10.
  control.position = std::clamp(position, std::min(control.low, control.high), std::max(control.low, control.high));
}

void CTerminalDialogView::SetProgressRange(int id, int low, int high) {
  STerminalControl& control = Find(id);
  control.low = low;
  control.high = high;
  // Brings the old position into the new range: 80 becomes 50 when the range shrinks to 0..50.
  SetPosition(control, control.position);
}

void CTerminalDialogView::SetProgressPosition(int id, int position) { SetPosition(Find(id), position); }

std::shared_ptr<ui::ProgressPoster> CTerminalDialogView::MakeProgressPoster(int id) {
  // Called for its throw: an unknown id fails here, at the caller, and not later in DrainPosts.
  Find(id);
  return std::make_shared<CTerminalProgressPoster>(m_spPosts, id);
}

void CTerminalDialogView::SetListImages(int id, const ui::SImageStrip&) { Find(id); }
void CTerminalDialogView::AddListColumn(int id, std::u16string_view, int) { Find(id); }

// Returns the new row's index, the count before the increment: 0 for the first row.
int CTerminalDialogView::AddListRow(int id, int, std::u16string_view) { return Find(id).listRows++; }
void CTerminalDialogView::ClearList(int id) { Find(id).listRows = 0; }
int CTerminalDialogView::ListRowCount(int id) const { return Find(id).listRows; }
void CTerminalDialogView::EnsureListRowVisible(int id, int) { Find(id); }
void CTerminalDialogView::SetEditLimit(int id, int maxUnits) { Find(id).editLimit = maxUnits; }

void CTerminalDialogView::SetUpDownRange(int id, int low, int high) {
  STerminalControl& control = Find(id);
  control.low = low;
  control.high = high;
}

// The spin control writes its position into its buddy, the control just before it in the template.
void CTerminalDialogView::SetUpDownPosition(int id, int position) {
  STerminalControl& control = Find(id);
  SetPosition(control, position);
  const auto it = std::find_if(m_arrControls.begin(), m_arrControls.end(),
                               [id](const STerminalControl& candidate) { return candidate.id == id; });
  // The buddy shows the clamped position: 12 in a range of 1..10 writes 10. A spin control that
  // comes first has no buddy.
  if (it != m_arrControls.begin()) std::prev(it)->text = text::ToDecimal(control.position);
}

int CTerminalDialogView::UpDownPosition(int id) const { return Find(id).position; }

void CTerminalDialogView::StartTimer(unsigned id, std::chrono::milliseconds period) {
  // Restarting a running timer replaces it, so an id has at most one entry and its wait begins
  // anew.
  KillTimer(id);
  m_arrTimers.push_back({id, period, std::chrono::steady_clock::now() + period});
}

void CTerminalDialogView::KillTimer(unsigned id) {
  std::erase_if(m_arrTimers, [id](const STerminalTimer& timer) { return timer.id == id; });
}

ui::SPixelRect CTerminalDialogView::ControlRect(int) const { return {0, 0, 0, 0}; }

// Only records the outcome; whoever runs the window must check Ended(). A later call overwrites
// the result.
void CTerminalDialogView::EndDialog(int result) {
  m_bEnded = true;
  m_nResult = result;
}

std::optional<int> CTerminalDialogView::Click(int id) {
  STerminalControl& control = Find(id);
  if (!control.enabled || !control.visible) return std::nullopt;
  switch (control.kind) {
    case ControlKind::kPushButton:
    case ControlKind::kDefaultPushButton:
      return id;
    case ControlKind::kCheckBox:
      control.checked = !control.checked;
      return id;
    case ControlKind::kRadioButton: {
      // The group runs from the closest group start at or before the button to the next group start.
      const auto index = static_cast<std::size_t>(&control - m_arrControls.data());
      // With group starts at 2 and 5, a click on 4 walks back to 2, clears the radio buttons at 2
      // and 3, checks 4 and stops at 5. Without a group start before it, the group begins at 0.
      std::size_t first = index;
      while (first > 0 && (m_arrControls[first].style & ui::ControlStyle::kGroupStart) == 0) --first;
      for (std::size_t i = first; i < m_arrControls.size(); ++i) {
        if (i > first && (m_arrControls[i].style & ui::ControlStyle::kGroupStart) != 0) break;
        if (m_arrControls[i].kind == ControlKind::kRadioButton) m_arrControls[i].checked = i == index;
      }
      return id;
    }
    default:
      return std::nullopt;
  }
}

void CTerminalDialogView::Type(int id, std::u16string_view text) {
  STerminalControl& control = Find(id);
  // A limit of 0 means none. Otherwise the text, which replaces the old one whole, is cut:
  // "abcdef" with limit 4 leaves "abcd".
  const std::size_t limit = control.editLimit > 0 ? static_cast<std::size_t>(control.editLimit) : text.size();
  control.text = text.substr(0, limit);
}

void CTerminalDialogView::DrainPosts() {
  std::vector<STerminalPostQueue::SPost> arrPosts;
  {
    std::lock_guard lock(m_spPosts->mutex);
    // Swapping keeps the lock short; posts arriving during the replay wait for the next drain.
    arrPosts.swap(m_spPosts->arrPosts);
  }
  // Order matters, as a position is clamped to the range of that moment: 150 survives after a
  // range of 0..200, but before it would be cut to the default high of 100.
  for (const auto& post : arrPosts) {
    if (post.bRange) {
      SetProgressRange(post.id, post.nFirst, post.nSecond);
    } else {
      SetProgressPosition(post.id, post.nFirst);
    }
  }
}

void CTerminalDialogView::ClosePosts() {
  std::lock_guard lock(m_spPosts->mutex);
  m_spPosts->bClosed = true;
  m_spPosts->arrPosts.clear();
}

}  // namespace solvane::cli

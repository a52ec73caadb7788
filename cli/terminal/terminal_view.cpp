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
  struct SPost {
    int id;
    bool bRange;
    int nFirst;
    int nSecond;
  };

  std::mutex mutex;
  bool bClosed = false;
  std::vector<SPost> arrPosts;

  void Push(const SPost& post) {
    std::lock_guard lock(mutex);
    if (!bClosed) arrPosts.push_back(post);
  }
};

namespace {

class CTerminalPoster final : public ui::ProgressPoster {
 public:
  CTerminalPoster(std::shared_ptr<STerminalPostQueue> spPosts, int id) : m_spPosts(std::move(spPosts)), m_nId(id) {}

  void PostRange(int low, int high) override { m_spPosts->Push({m_nId, true, low, high}); }
  void PostPosition(int position) override { m_spPosts->Push({m_nId, false, position, 0}); }

 private:
  std::shared_ptr<STerminalPostQueue> m_spPosts;
  int m_nId;
};

}  // namespace

CTerminalView::CTerminalView(const ui::SDialogTemplate& dialogTemplate)
    : m_pTemplate(&dialogTemplate), m_spPosts(std::make_shared<STerminalPostQueue>()) {
  for (const ui::SControlTemplate& control : dialogTemplate.controls) {
    STerminalControl& state =
        m_arrControls.emplace_back(STerminalControl{control.id, control.kind, control.style, std::u16string(control.text)});
    state.enabled = (control.style & ui::ControlStyle::kDisabled) == 0;
    state.visible = (control.style & ui::ControlStyle::kHidden) == 0;
  }
}

CTerminalView::~CTerminalView() { ClosePosts(); }

STerminalControl& CTerminalView::Find(int id) {
  return const_cast<STerminalControl&>(std::as_const(*this).Find(id));
}

const STerminalControl& CTerminalView::Find(int id) const {
  const auto it = std::find_if(m_arrControls.begin(), m_arrControls.end(),
                               [id](const STerminalControl& control) { return control.id == id; });
  if (it == m_arrControls.end() || id == ui::kNoControlId) {
    throw std::out_of_range("window " + std::to_string(m_pTemplate->id) + " has no control " + std::to_string(id));
  }
  return *it;
}

const STerminalControl& CTerminalView::Control(int id) const { return Find(id); }

std::u16string CTerminalView::Text(int id) const { return Find(id).text; }

void CTerminalView::SetText(int id, std::u16string_view text) {
  STerminalControl& control = Find(id);
  control.text = text;
}

bool CTerminalView::IsChecked(int id) const { return Find(id).checked; }
void CTerminalView::SetChecked(int id, bool checked) { Find(id).checked = checked; }
bool CTerminalView::IsEnabled(int id) const { return Find(id).enabled; }
void CTerminalView::Enable(int id, bool enabled) { Find(id).enabled = enabled; }
bool CTerminalView::IsVisible(int id) const { return Find(id).visible; }
void CTerminalView::Show(int id, bool visible) { Find(id).visible = visible; }
void CTerminalView::SetFocus(int) {}

void CTerminalView::SetPosition(STerminalControl& control, int position) {
  control.position = std::clamp(position, std::min(control.low, control.high), std::max(control.low, control.high));
}

void CTerminalView::SetProgressRange(int id, int low, int high) {
  STerminalControl& control = Find(id);
  control.low = low;
  control.high = high;
  SetPosition(control, control.position);
}

void CTerminalView::SetProgressPosition(int id, int position) { SetPosition(Find(id), position); }

std::shared_ptr<ui::ProgressPoster> CTerminalView::MakeProgressPoster(int id) {
  Find(id);
  return std::make_shared<CTerminalPoster>(m_spPosts, id);
}

void CTerminalView::SetListImages(int id, const ui::SImageStrip&) { Find(id); }
void CTerminalView::AddListColumn(int id, std::u16string_view, int) { Find(id); }

int CTerminalView::AddListRow(int id, int, std::u16string_view) { return Find(id).listRows++; }
void CTerminalView::ClearList(int id) { Find(id).listRows = 0; }
int CTerminalView::ListRowCount(int id) const { return Find(id).listRows; }
void CTerminalView::EnsureListRowVisible(int id, int) { Find(id); }
void CTerminalView::SetEditLimit(int id, int maxUnits) { Find(id).editLimit = maxUnits; }

void CTerminalView::SetUpDownRange(int id, int low, int high) {
  STerminalControl& control = Find(id);
  control.low = low;
  control.high = high;
}

// The spin control writes its position into its buddy, the control just before it in the template.
void CTerminalView::SetUpDownPosition(int id, int position) {
  STerminalControl& control = Find(id);
  SetPosition(control, position);
  const auto it = std::find_if(m_arrControls.begin(), m_arrControls.end(),
                               [id](const STerminalControl& candidate) { return candidate.id == id; });
  if (it != m_arrControls.begin()) std::prev(it)->text = text::ToDecimal(control.position);
}

int CTerminalView::UpDownPosition(int id) const { return Find(id).position; }

void CTerminalView::StartTimer(unsigned id, std::chrono::milliseconds period) {
  KillTimer(id);
  m_arrTimers.push_back({id, period, std::chrono::steady_clock::now() + period});
}

void CTerminalView::KillTimer(unsigned id) {
  std::erase_if(m_arrTimers, [id](const STerminalTimer& timer) { return timer.id == id; });
}

ui::SPixelRect CTerminalView::ControlRect(int) const { return {0, 0, 0, 0}; }

void CTerminalView::EndDialog(int result) {
  m_bEnded = true;
  m_nResult = result;
}

std::optional<int> CTerminalView::Click(int id) {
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

void CTerminalView::Type(int id, std::u16string_view text) {
  STerminalControl& control = Find(id);
  const std::size_t limit = control.editLimit > 0 ? static_cast<std::size_t>(control.editLimit) : text.size();
  control.text = text.substr(0, limit);
}

void CTerminalView::DrainPosts() {
  std::vector<STerminalPostQueue::SPost> arrPosts;
  {
    std::lock_guard lock(m_spPosts->mutex);
    arrPosts.swap(m_spPosts->arrPosts);
  }
  for (const auto& post : arrPosts) {
    if (post.bRange) {
      SetProgressRange(post.id, post.nFirst, post.nSecond);
    } else {
      SetProgressPosition(post.id, post.nFirst);
    }
  }
}

void CTerminalView::ClosePosts() {
  std::lock_guard lock(m_spPosts->mutex);
  m_spPosts->bClosed = true;
  m_spPosts->arrPosts.clear();
}

}  // namespace solvane::cli

#include "cli/terminal/terminal_ui.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cli/terminal/interrupt.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

using Clock = std::chrono::steady_clock;

// How long the loop sleeps at most, so that Ctrl-C is seen soon while only slow timers run.
constexpr std::chrono::milliseconds kLongestSleep{50};

// The period a window asks for when it wants its ticks as fast as they can come.
constexpr std::chrono::milliseconds kShortestPeriod{1};

std::string_view IconWord(ui::MessageIcon icon) {
  switch (icon) {
    case ui::MessageIcon::kError:
      return "error";
    case ui::MessageIcon::kWarning:
      return "warning";
    case ui::MessageIcon::kQuestion:
      return "question";
    case ui::MessageIcon::kInformation:
      break;
  }
  return "note";
}

// A box's text on one line: its line breaks become spaces.
std::string OneLine(std::u16string_view text) {
  std::string strLine = text::ToUtf8(text);
  std::string strOut;
  for (char c : strLine) {
    if (c == '\r') continue;
    if (c == '\n') {
      if (!strOut.empty() && strOut.back() != ' ') strOut += ' ';
      continue;
    }
    strOut += c;
  }
  return strOut;
}

// A thread started for the gathering worker; never abandoned: its owner's end waits for it. Once its
// end shows to WaitFor, it calls `fnEnded`.
class CThreadWorker final : public ui::Worker {
 public:
  CThreadWorker(unsigned dwId, std::function<void()> body, std::function<void()> fnEnded) : m_dwId(dwId) {
    m_thread = std::thread([this, body = std::move(body), fnEnded = std::move(fnEnded)] {
      body();
      {
        std::lock_guard lock(m_mutex);
        m_bEnded = true;
        m_ended.notify_all();
      }
      fnEnded();
    });
  }
  ~CThreadWorker() override { m_thread.join(); }

  unsigned Id() const override { return m_dwId; }
  // The terminal's boxes never wait for an answer, so there is nothing for a quit to close.
  void PostQuit() override {}
  bool WaitFor(std::chrono::milliseconds timeout) override {
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, timeout, [this] { return m_bEnded; });
  }

 private:
  unsigned m_dwId;
  std::mutex m_mutex;
  std::condition_variable m_ended;
  bool m_bEnded = false;
  std::thread m_thread;  // last: it starts once the rest is ready
};

}  // namespace

CTerminalUi::CTerminalUi(CConsole& console) : m_console(console) {}
CTerminalUi::~CTerminalUi() = default;

int CTerminalUi::RunModal(ui::Dialog& dialog, const ui::Owner&) {
  CTerminalDialogView view(dialog.Template());
  const auto itDriver = m_mapDrivers.find(dialog.Template().id);
  SShowing showing{&dialog, &view, itDriver == m_mapDrivers.end() ? nullptr : itDriver->second};
  m_arrShowing.push_back(&showing);
  dialog.OnInitDialog(view);
  if (!view.Ended() && showing.pDriver) showing.pDriver->OnOpen(dialog, view);
  Loop(showing);
  view.ClosePosts();
  dialog.OnDestroy(view);
  m_arrShowing.pop_back();
  if (showing.pDriver) showing.pDriver->OnClose(dialog, view, view.Result());
  return view.Result();
}

void CTerminalUi::Loop(SShowing& showing) {
  while (!showing.pView->Ended()) {
    for (SShowing* pShowing : m_arrShowing) pShowing->pView->DrainPosts();
    HurryWindowsOfEndedWorkers();
    if (CInterruptScope::TakePress()) {
      if (showing.pDriver) {
        showing.pDriver->OnInterrupt(*showing.pDialog, *showing.pView);
      } else {
        showing.pDialog->OnCommand(ui::kIdCancel, *showing.pView);  // as Escape
      }
      AfterEvent(showing);
      continue;
    }
    if (FireDueTimer()) {
      AfterEvent(showing);
      continue;
    }
    Sleep(std::min(NextDue(), Clock::now() + kLongestSleep));
  }
}

// Sleeps until `until`, or until a worker ends.
void CTerminalUi::Sleep(Clock::time_point until) {
  SWorkerEnds& ends = *m_spWorkerEnds;
  std::unique_lock lock(ends.mutex);
  ends.wake.wait_until(lock, until, [&ends] { return !ends.arrIds.empty(); });
}

// The timers of a window whose worker has ended fall due now: its poll finds the outcome published.
void CTerminalUi::HurryWindowsOfEndedWorkers() {
  std::vector<unsigned> arrEnded;
  {
    std::lock_guard lock(m_spWorkerEnds->mutex);
    arrEnded.swap(m_spWorkerEnds->arrIds);
  }
  const Clock::time_point now = Clock::now();
  for (const unsigned dwId : arrEnded) {
    for (SShowing* pShowing : m_arrShowing) {
      if (std::erase(pShowing->arrWorkers, dwId) == 0) continue;
      for (STerminalTimer& timer : pShowing->pView->Timers()) timer.due = std::min(timer.due, now);
    }
  }
}

// Fires the timer that has been due longest, of any showing window; false when none is due.
bool CTerminalUi::FireDueTimer() {
  const Clock::time_point now = Clock::now();
  SShowing* pOwner = nullptr;
  STerminalTimer* pDue = nullptr;
  for (SShowing* pShowing : m_arrShowing) {
    for (STerminalTimer& timer : pShowing->pView->Timers()) {
      if (timer.due <= now && (!pDue || timer.due < pDue->due)) {
        pOwner = pShowing;
        pDue = &timer;
      }
    }
  }
  if (!pDue) return false;
  // Like a window timer, a late one fires once and is then due a period from now; the shortest period
  // stands for "as fast as ticks come", so such a timer is due again at the loop's next turn.
  pDue->due = pDue->period <= kShortestPeriod ? now : now + pDue->period;
  const unsigned id = pDue->id;
  pOwner->pDialog->OnTimer(id, *pOwner->pView);
  return true;
}

void CTerminalUi::AfterEvent(SShowing& showing) {
  if (!showing.pView->Ended() && showing.pDriver) showing.pDriver->OnIdle(*showing.pDialog, *showing.pView);
  if (m_fnIdle) m_fnIdle();
}

Clock::time_point CTerminalUi::NextDue() const {
  Clock::time_point next = Clock::time_point::max();
  for (const SShowing* pShowing : m_arrShowing) {
    for (const STerminalTimer& timer : pShowing->pView->Timers()) next = std::min(next, timer.due);
  }
  return next;
}

int CTerminalUi::ShowMessageBox(const ui::SMessageBox& box, const ui::Owner&) {
  // The front end hands the send command its people, so the command never asks where they come from:
  // a question that comes all the same is answered No, which goes on with nothing.
  const int nAnswer = box.buttons == ui::MessageButtons::kYesNoCancel ? ui::kIdNo : ui::kIdOk;
  {
    std::lock_guard lock(m_boxMutex);
    m_arrBoxes.push_back({std::u16string(box.text), box.icon, nAnswer});
  }
  if (box.icon != ui::MessageIcon::kQuestion) {
    m_console.Line("solvane: " + std::string(IconWord(box.icon)) + ": " + OneLine(box.text));
  }
  return nAnswer;
}

std::optional<std::u16string> CTerminalUi::ChooseOpenFile(const ui::SFileDialog&, const ui::Owner&) {
  return std::nullopt;
}

// The front end saves the report itself, from the rows as it amended them.
std::optional<std::u16string> CTerminalUi::ChooseSaveFile(const ui::SFileDialog&, const ui::Owner&) {
  return std::nullopt;
}

std::unique_ptr<ui::ClipboardMemory> CTerminalUi::AllocateClipboardText(std::size_t) { return nullptr; }
std::unique_ptr<ui::Clipboard> CTerminalUi::OpenClipboard() { return nullptr; }

void CTerminalUi::Pause(std::chrono::milliseconds duration) {
  if (m_bPausesTakeTime) std::this_thread::sleep_for(duration);
}

// A worker belongs to the window that is innermost when it starts: the window that polls it.
std::unique_ptr<ui::Worker> CTerminalUi::StartWorker(std::function<void()> body) {
  const unsigned dwId = m_dwNextWorkerId++;
  auto fnEnded = [spEnds = m_spWorkerEnds, dwId] {
    std::lock_guard lock(spEnds->mutex);
    spEnds->arrIds.push_back(dwId);
    spEnds->wake.notify_all();
  };
  if (!m_arrShowing.empty()) m_arrShowing.back()->arrWorkers.push_back(dwId);
  try {
    return std::make_unique<CThreadWorker>(dwId, std::move(body), std::move(fnEnded));
  } catch (const std::system_error&) {
    return nullptr;
  }
}

std::vector<STerminalBox> CTerminalUi::Boxes() const {
  std::lock_guard lock(m_boxMutex);
  return m_arrBoxes;
}

}  // namespace solvane::cli

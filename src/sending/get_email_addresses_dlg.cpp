#include "sending/get_email_addresses_dlg.h"

#include <chrono>
#include <new>
#include <utility>

#include "sending/get_email_addresses_template.h"
#include "state/addin_state.h"
#include "text/decimal.h"
#include "ui/message_box.h"
#include "ui/ui.h"

namespace solvane {

namespace {

constexpr unsigned kPollTimer = 1;
constexpr std::chrono::milliseconds kPollPeriod{500};
constexpr std::chrono::milliseconds kClosingPause{2000};
constexpr std::chrono::milliseconds kCancelWait{2000};


}  // namespace

CGetEmailAddressesDlg::CGetEmailAddressesDlg(SAddinState& state, ui::Ui& ui, IGatherSource& source)
    : m_state(state), m_ui(ui), m_source(source) {}

// A worker still running here was stopped by Cancel and is finishing its last host call, which on
// Windows runs on this thread, or belongs to a window that never ended: stop it too, then wait for it
// while dispatching.
CGetEmailAddressesDlg::~CGetEmailAddressesDlg() {
  if (m_pWorker) StopWorker();
}

void CGetEmailAddressesDlg::StopWorker() {
  m_spJob->m_bStop.store(true, std::memory_order_release);
  m_pWorker->PostQuit();
  ReleaseWorker();
}

void CGetEmailAddressesDlg::ReleaseWorker() {
  while (!m_pWorker->WaitDispatching(kCancelWait)) {
  }
  m_pWorker.reset();
}

const ui::SDialogTemplate& CGetEmailAddressesDlg::Template() const { return GetEmailAddressesTemplate(); }

void CGetEmailAddressesDlg::OnInitDialog(ui::DialogView& view) {
  view.SetProgressRange(kIdGatherProgress, 0, 100);
  view.SetProgressPosition(kIdGatherProgress, 0);
  view.SetTimer(kPollTimer, kPollPeriod);
  StartWorker(view);
}

void CGetEmailAddressesDlg::StartWorker(ui::DialogView& view) {
  m_spProgress = view.MakeProgressPoster(kIdGatherProgress);
  m_spJob = std::make_shared<SGatherJob>();
  m_spJob->m_spProgress = m_spProgress;

  m_pWorker = m_ui.StartWorker(m_source.MakeWork(m_spJob, m_ui));
  if (m_pWorker) return;
  const std::u16string message =
      u"Error NO. " + text::ToDecimal(m_source.StartErrorNumber()) + u"\n\nFailed to start work!";
  ui::Tell(m_ui, ui::Owner(view), message, ui::MessageIcon::kError);
}

void CGetEmailAddressesDlg::OnCommand(int id, ui::DialogView& view) {
  // Enter and Escape do nothing: the window ends only through its timer or its Cancel button.
  if (id == kIdGatherCancel) OnCancel(view);
}

void CGetEmailAddressesDlg::OnTimer(unsigned id, ui::DialogView& view) {
  if (id != kPollTimer || !m_pWorker) return;
  const GatherResult result = m_spJob->Result();
  if (result == GatherResult::kWorking) return;

  view.KillTimer(kPollTimer);
  view.Enable(kIdGatherCancel, false);
  view.CaptureMouse();
  m_ui.BeginWaitCursor();
  m_ui.Pause(kClosingPause);
  view.ReleaseMouse();
  m_ui.EndWaitCursor();

  ReleaseWorker();  // it has published its outcome and only leaves the host's thread state
  if (result == GatherResult::kCompleted) {
    m_state.RecipientList = std::move(m_spJob->m_records);
    view.EndDialog(ui::kIdOk);
  } else {
    view.EndDialog(ui::kIdCancel);
  }
}

void CGetEmailAddressesDlg::OnCancel(ui::DialogView& view) {
  view.KillTimer(kPollTimer);
  if (m_pWorker) {
    m_spJob->m_bStop.store(true, std::memory_order_release);
    m_pWorker->PostQuit();
    // A worker still busy in a host call after the wait can only finish into its own job, which
    // nobody reads any more; the destructor waits for it.
    if (m_pWorker->WaitDispatching(kCancelWait)) m_pWorker.reset();
  }
  m_state.RecipientList.Empty();
  view.EndDialog(ui::kIdCancel);
}

}  // namespace solvane

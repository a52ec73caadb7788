/*
 * Runs dialogs, message boxes and file dialogs against a scripted user and a virtual clock, and
 * records them. RunModal opens a showing and gives it to RunLoop, which turns until the view has
 * ended, reaching the dialog through RunStep and Tick. A handler may call RunModal again; the
 * inner loop then finishes before the outer turn goes on. Worker threads enter through
 * ShowMessageBox, and their boxes are recorded and answered between turns on the UI thread. The
 * other ui::Ui calls report an error and do nothing off that thread.
 */
#include "sim/ui/ui.h"

#include <algorithm>
#include <stdexcept>

#include "text/utf8.h"

namespace solvane::sim {

namespace {

// A separator is refused first, because its items would otherwise match a script that asks for
// kMenuSeparator.
bool HasMenuCommand(const ui::SDialogTemplate& dialogTemplate, int commandId) {
  if (dialogTemplate.menu == nullptr || commandId == ui::kMenuSeparator) {
    return false;
  }
  return std::any_of(dialogTemplate.menu->popups.begin(), dialogTemplate.menu->popups.end(),
                     [&](const ui::SMenuPopup& popup) {
                       return std::any_of(popup.items.begin(), popup.items.end(),
                                          [&](const ui::SMenuItem& item) { return item.commandId == commandId; });
                     });
}

// Any button set other than kOk is taken to offer Yes, No and Cancel.
bool Offers(ui::MessageButtons buttons, int button) {
  return buttons == ui::MessageButtons::kOk
             ? button == ui::kIdOk
             : button == ui::kIdYes || button == ui::kIdNo || button == ui::kIdCancel;
}

std::string WindowName(const ui::SDialogTemplate& dialogTemplate) {
  return "window " + std::to_string(dialogTemplate.id);
}

}  // namespace

// The pool gets the clock and a callback into ReportError, so m_clock, m_errorMutex and
// m_arrErrors must stay declared before m_workers: members are built in that order and destroyed
// in reverse.
CHeadlessUi::CHeadlessUi()
    : m_uiThread(std::this_thread::get_id()),
      m_workers(m_clock, [this](std::string message) { ReportError(std::move(message)); }) {}

CHeadlessUi::~CHeadlessUi() = default;

void CHeadlessUi::ReportError(std::string message) {
  std::lock_guard lock(m_errorMutex);
  m_arrErrors.push_back(std::move(message));
}

// Returns a copy made under the lock, because another thread may be adding an error while the
// caller reads.
std::vector<std::string> CHeadlessUi::Errors() const {
  std::lock_guard lock(m_errorMutex);
  return m_arrErrors;
}

bool CHeadlessUi::RequireUiThread(const char* call) {
  if (OnUiThread()) {
    return true;
  }
  ReportError(std::string(call) + " called off the UI thread");
  return false;
}

// Matches the owner by view address among the windows now showing. An owner that is not among them
// is reported and recorded as no owner.
int CHeadlessUi::OwnerTemplateId(const ui::Owner& owner) {
  if (owner.View() == nullptr) {
    return kNoOwnerTemplate;
  }
  for (const auto& spShowing : m_arrShowing) {
    if (spShowing->spView.get() == owner.View()) {
      return spShowing->spView->Template().id;
    }
  }
  ReportError("the owner is not a showing window");
  return kNoOwnerTemplate;
}

// Searches from the newest record back. A record is added on opening, so this can return a window
// that is still showing, with its result still kRunFailed.
const SWindowRecord& CHeadlessUi::LastWindow(int templateId) const {
  const auto it = std::find_if(m_arrWindows.rbegin(), m_arrWindows.rend(),
                               [&](const SWindowRecord& record) { return record.templateId == templateId; });
  if (it == m_arrWindows.rend()) {
    throw std::out_of_range("window " + std::to_string(templateId) + " never opened");
  }
  return *it;
}

int CHeadlessUi::RunModal(ui::Dialog& dialog, const ui::Owner& owner) {
  if (!RequireUiThread("RunModal")) {
    return ui::kRunFailed;
  }
  const ui::SDialogTemplate& dialogTemplate = dialog.Template();
  // An index is kept, not a reference, because a nested RunModal appends to m_arrWindows and may
  // move its elements.
  const std::size_t nRecord = m_arrWindows.size();
  m_arrWindows.push_back(SWindowRecord{dialogTemplate.id, OwnerTemplateId(owner)});
  m_arrWindows[nRecord].opened = m_clock.Now();
  // The showing lives on the heap so that this reference survives nested windows growing
  // m_arrShowing. The key is new for each showing, which keeps the timers of two showings of one
  // template apart.
  SShowing& showing = *m_arrShowing.emplace_back(std::make_unique<SShowing>(
      SShowing{&dialog, std::make_unique<CHeadlessDialogView>(*this, dialogTemplate, ++m_nLastWindowKey),
               m_user.ClaimWindow(dialogTemplate.id), nRecord, std::nullopt}));
  CHeadlessDialogView& view = *showing.spView;

  // If OnInitDialog already ends the dialog, RunLoop takes no turn and OnDestroy follows at once.
  dialog.OnInitDialog(view);
  RunLoop(showing);
  dialog.OnDestroy(view);

  m_clock.KillTimers(view.Key());
  view.ClosePosts();
  if (showing.pScript != nullptr && showing.pScript->HasStep()) {
    ReportError(WindowName(dialogTemplate) + " ended with " + std::to_string(showing.pScript->StepsLeft()) +
                " scripted steps left");
  }
  // Taken after OnDestroy, so the recorded controls include what that handler changed. All of it
  // must be copied before pop_back, which destroys the showing and its view.
  SWindowRecord& record = m_arrWindows[nRecord];
  record.result = view.Result();
  record.closed = m_clock.Now();
  record.controls = view.Controls();
  record.focusId = view.FocusId();
  m_arrShowing.pop_back();
  return record.result;
}

// Each turn does one thing at most: go on with a wait, run a step or fire a timer. Workers are
// settled and their posted progress applied first, so the step or timer sees the outcome. A
// pending wait comes before further steps, and the window's own timers keep it running once the
// script is used up.
void CHeadlessUi::RunLoop(SShowing& showing) {
  CHeadlessDialogView& view = *showing.spView;
  std::size_t nTicks = 0;
  while (!view.Ended()) {
    m_workers.Settle();
    if (HandleWorkerBoxes(true)) {
      continue;  // the answered workers go on; settle them again first
    }
    for (const auto& spShowing : m_arrShowing) {
      spShowing->spView->DrainPosts();
    }
    if (showing.waitUntil) {
      const auto due = m_clock.NextDue();
      // A timer due exactly at the end of the wait still fires within it: with the wait ending at
      // 100, one due at 100 ticks first, while one due at 101 is left and the clock moves to 100.
      if (due && *due <= *showing.waitUntil) {
        if (!Tick(showing, nTicks)) {
          return;
        }
      } else {
        m_clock.AdvanceTo(*showing.waitUntil);
        showing.waitUntil.reset();
      }
    } else if (showing.pScript != nullptr && showing.pScript->HasStep()) {
      // Only a scripted step resets the count, so ticks during a wait and those after it add up
      // towards the same limit.
      nTicks = 0;
      RunStep(showing, showing.pScript->TakeStep());
    } else if (m_clock.HasTimers(view.Key())) {
      if (!Tick(showing, nTicks)) {
        return;
      }
    } else {
      ReportError(WindowName(view.Template()) + " has nothing scripted and no timer");
      view.EndDialog(ui::kRunFailed);
    }
  }
}

// Needs a pending timer, as the result of FireNext is used unchecked; both callers make sure of
// one. With a limit of 3, three ticks fire and the fourth call ends the window and returns false.
bool CHeadlessUi::Tick(SShowing& showing, std::size_t& ticks) {
  if (++ticks > m_nTickLimit) {
    ReportError(WindowName(showing.spView->Template()) + " took " + std::to_string(m_nTickLimit) +
                " timer ticks without ending");
    showing.spView->EndDialog(ui::kRunFailed);
    return false;
  }
  const auto due = m_clock.FireNext();
  // The timer may belong to an outer window, so all showing windows are searched by key.
  for (const auto& spShowing : m_arrShowing) {
    if (spShowing->spView->Key() == due->window && !spShowing->spView->Ended()) {
      spShowing->pDialog->OnTimer(due->id, *spShowing->spView);
      // The loop must stop here: OnTimer may have opened a nested window, and growing m_arrShowing
      // invalidates the iterators.
      break;
    }
  }
  return true;
}

void CHeadlessUi::SendCommand(SShowing& showing, std::optional<int> command) {
  if (command) {
    showing.pDialog->OnCommand(*command, *showing.spView);
  }
}

void CHeadlessUi::RunStep(SShowing& showing, SStep step) {
  CHeadlessDialogView& view = *showing.spView;
  const ui::SDialogTemplate& dialogTemplate = view.Template();
  // Worked out only for the mouse steps, so other steps never ask for a rectangle. The centre is
  // rounded by integer division: left 10 and right 21 give 15.
  const auto point = [&] {
    if (step.point) {
      return *step.point;
    }
    const ui::SPixelRect rect = view.ControlRect(step.id);
    return ui::SPoint{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  };
  switch (step.kind) {
    case StepKind::kClick:
      SendCommand(showing, view.UserClick(step.id));
      break;
    case StepKind::kSetCheck:
      SendCommand(showing, view.UserSetCheck(step.id, step.checked));
      break;
    case StepKind::kType:
      view.UserType(step.id, step.text);
      break;
    case StepKind::kEnter:
      SendCommand(showing, view.EnterCommand());
      break;
    case StepKind::kEscape:
      // Escape sends kIdCancel for any window, while the close box needs the system menu style.
      SendCommand(showing, ui::kIdCancel);
      break;
    case StepKind::kCloseBox:
      if ((dialogTemplate.style & ui::WindowStyle::kSystemMenu) == 0) {
        ReportError(WindowName(dialogTemplate) + " has no close box");
      } else {
        SendCommand(showing, ui::kIdCancel);
      }
      break;
    case StepKind::kMenu:
      if (!HasMenuCommand(dialogTemplate, step.id)) {
        ReportError(WindowName(dialogTemplate) + " has no menu command " + std::to_string(step.id));
      } else {
        SendCommand(showing, step.id);
      }
      break;
    case StepKind::kWait:
      // Only sets the deadline; the following turns of RunLoop let the time pass and fire the
      // timers.
      showing.waitUntil = m_clock.Now() + step.wait;
      break;
    case StepKind::kMoveMouse:
      showing.pDialog->OnMouseMove(point(), view);
      break;
    case StepKind::kReleaseButton:
      showing.pDialog->OnLeftButtonUp(point(), view);
      break;
    case StepKind::kDo:
      step.action(view);
      break;
  }
}

// Uses up one scripted answer if there is one. Without it, a box with a choice is reported and
// answered Cancel, so the caller can go on. leaveOpen is only ever set to true, so the caller must
// pass it in as false.
int CHeadlessUi::Answer(const ui::SMessageBox& box, bool fromWorker, bool& leaveOpen) {
  const std::string strWhat = "message box \"" + text::ToUtf8(box.text) + "\"";
  const auto scripted = m_user.TakeBoxAnswer(box.text);
  if (!scripted) {
    if (box.buttons == ui::MessageButtons::kOk) {
      return ui::kIdOk;
    }
    ReportError(strWhat + ": no answer scripted");
    return ui::kIdCancel;
  }
  if (!scripted->button) {
    if (fromWorker) {
      leaveOpen = true;
    } else {
      ReportError(strWhat + ": only a worker's box can be left open");
    }
    return ui::kNoButton;
  }
  if (!Offers(box.buttons, *scripted->button)) {
    ReportError(strWhat + ": the box has no button " + std::to_string(*scripted->button));
  }
  return *scripted->button;
}

// May visit the same box many times: nRecord, negative until the box is recorded, prevents a
// second record, and bLeftOpen prevents asking the script again.
bool CHeadlessUi::HandleWorkerBoxes(bool answer) {
  bool bAnswered = false;
  m_workers.VisitBoxes([&](SWorkerBox& box) {
    if (box.nRecord < 0) {
      box.nRecord = static_cast<int>(m_arrBoxes.size());
      m_arrBoxes.push_back(SBoxRecord{box.strText, box.strCaption, box.icon, box.buttons, kNoOwnerTemplate, true,
                                      ui::kNoButton, m_clock.Now()});
    }
    if (answer && !box.answer && !box.bLeftOpen) {
      bool bLeaveOpen = false;
      const int nButton =
          Answer(ui::SMessageBox{box.strText, box.strCaption, box.icon, box.buttons}, true, bLeaveOpen);
      box.bLeftOpen = bLeaveOpen;
      if (!bLeaveOpen) {
        box.answer = nButton;
        bAnswered = true;
      }
    }
    // Done on every visit that finds an answer, so the kNoButton put in at first is replaced even
    // when the box was recorded on an earlier visit.
    if (box.answer) {
      m_arrBoxes[static_cast<std::size_t>(box.nRecord)].answer = *box.answer;
    }
  });
  return bAnswered;
}

// Picks up new workers' boxes without answering them, so reading the records never uses up a
// scripted answer.
const std::vector<SBoxRecord>& CHeadlessUi::Boxes() {
  if (OnUiThread()) {
    HandleWorkerBoxes(false);
  }
  return m_arrBoxes;
}

int CHeadlessUi::ShowMessageBox(const ui::SMessageBox& box, const ui::Owner& owner) {
  if (!OnUiThread()) {
    // The owner is reported and then ignored; the worker's box is still shown, and
    // HandleWorkerBoxes records it later.
    if (owner.View() != nullptr) {
      ReportError("a message box shown off the UI thread has an owner");
    }
    return m_workers.ShowBox(box);
  }
  const int nOwner = OwnerTemplateId(owner);
  bool bLeaveOpen = false;
  const int nAnswer = Answer(box, false, bLeaveOpen);
  m_arrBoxes.push_back(SBoxRecord{std::u16string(box.text), std::u16string(box.caption), box.icon, box.buttons,
                                  nOwner, false, nAnswer, m_clock.Now()});
  return nAnswer;
}

std::optional<std::u16string> CHeadlessUi::ChooseFile(bool save, const ui::SFileDialog& dialog,
                                                     const ui::Owner& owner) {
  if (!RequireUiThread(save ? "ChooseSaveFile" : "ChooseOpenFile")) {
    return std::nullopt;
  }
  SFileDialogRecord record{save,
                           std::u16string(dialog.filter),
                           std::u16string(dialog.defaultExtension),
                           std::u16string(dialog.initialName),
                           std::u16string(dialog.title),
                           dialog.options,
                           dialog.maxPathUnits,
                           OwnerTemplateId(owner),
                           std::nullopt};
  const auto answer = m_user.TakeFileAnswer();
  if (!answer) {
    ReportError("file dialog: no answer scripted");
  } else if (*answer) {
    std::u16string strPath = **answer;
    // Only the part after the last slash is searched for a dot: with the default "txt",
    // "c:/v1.2/out" becomes "c:/v1.2/out.txt", while "out." stays as it is.
    const std::size_t nSlash = strPath.find_last_of(u"/\\");
    const std::size_t nNameStart = nSlash == std::u16string::npos ? 0 : nSlash + 1;
    if (!dialog.defaultExtension.empty() && strPath.find(u'.', nNameStart) == std::u16string::npos) {
      strPath += u'.';
      strPath += dialog.defaultExtension;
    }
    // With maxPathUnits 10, a path of 9 units fits. A longer one leaves the result empty, just
    // like a cancel, and is not reported as an error.
    if (strPath.size() < dialog.maxPathUnits) {  // the buffer also holds the terminating 0
      record.result = std::move(strPath);
    }
  }
  m_arrFileDialogs.push_back(record);
  return record.result;
}

std::optional<std::u16string> CHeadlessUi::ChooseOpenFile(const ui::SFileDialog& dialog, const ui::Owner& owner) {
  return ChooseFile(false, dialog, owner);
}

std::optional<std::u16string> CHeadlessUi::ChooseSaveFile(const ui::SFileDialog& dialog, const ui::Owner& owner) {
  return ChooseFile(true, dialog, owner);
}

std::unique_ptr<ui::ClipboardMemory> CHeadlessUi::AllocateClipboardText(std::size_t units) {
  return RequireUiThread("AllocateClipboardText") ? m_clipboard.Allocate(units) : nullptr;
}

std::unique_ptr<ui::Clipboard> CHeadlessUi::OpenClipboard() {
  return RequireUiThread("OpenClipboard") ? m_clipboard.Open() : nullptr;
}

void CHeadlessUi::BeginWaitCursor() {
  if (RequireUiThread("BeginWaitCursor")) {
    RecordCursor(SCursorRecord{CursorEvent::kWaitBegin, 0, kNoOwnerTemplate, m_clock.Now()});
  }
}

void CHeadlessUi::EndWaitCursor() {
  if (RequireUiThread("EndWaitCursor")) {
    RecordCursor(SCursorRecord{CursorEvent::kWaitEnd, 0, kNoOwnerTemplate, m_clock.Now()});
  }
}

// Recorded before the clock moves, so the record's time is the start of the pause. OnTimer is
// called only from Tick, not here.
void CHeadlessUi::Pause(std::chrono::milliseconds duration) {
  if (RequireUiThread("Pause")) {
    RecordCursor(SCursorRecord{CursorEvent::kPause, static_cast<int>(duration.count()), kNoOwnerTemplate,
                               m_clock.Now()});
    m_clock.AdvanceBy(duration);
  }
}

// Off the UI thread the body is dropped without being run, and the caller gets null.
std::unique_ptr<ui::Worker> CHeadlessUi::StartWorker(std::function<void()> body) {
  return RequireUiThread("StartWorker") ? m_workers.Start(std::move(body)) : nullptr;
}

}  // namespace solvane::sim

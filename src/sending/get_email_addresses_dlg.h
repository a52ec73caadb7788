#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "sending/gather_job.h"
#include "ui/dialog.h"
#include "ui/worker.h"

namespace solvane {

struct SAddinState;

namespace host {
class IThreading;
}
namespace os {
class Os;
}
namespace ui {
class Ui;
}

// The gathering window: runs one worker that fills the recipient list from the source message's
// recipients (m_nSourceType 0) or from the text file m_strTxtFile (any other value), polls it every
// 500 ms and ends with OK once it has completed (m_nCount records are then on the recipient list) or
// with Cancel when it failed or the user cancelled (the list is then empty).
class CGetEmailAddressesDlg : public ui::Dialog {
 public:
  CGetEmailAddressesDlg(SAddinState& state, ui::Ui& ui, host::IThreading& threading, os::Os& os);
  ~CGetEmailAddressesDlg() override;

  const ui::SDialogTemplate& Template() const override;
  void OnInitDialog(ui::DialogView& view) override;
  void OnCommand(int id, ui::DialogView& view) override;
  void OnTimer(unsigned id, ui::DialogView& view) override;

  // Set by the caller before the window is shown.
  std::int32_t m_nSourceType = 0;
  std::u16string m_strTxtFile;
  // Read by the caller after OK.
  std::int32_t m_nCount = 0;

 private:
  void StartWorker(ui::DialogView& view);
  void OnCancel(ui::DialogView& view);
  void StopWorker();
  void ReleaseWorker();

  SAddinState& m_state;
  ui::Ui& m_ui;
  host::IThreading& m_threading;
  os::Os& m_os;
  std::shared_ptr<ui::ProgressPoster> m_ctlProgress;
  // Shared with the worker, which writes nothing else.
  std::shared_ptr<SGatherJob> m_spJob;
  std::unique_ptr<ui::Worker> m_hThread;  // last, so it is let go (and waited for) first
};

}  // namespace solvane

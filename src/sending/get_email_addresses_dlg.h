#pragma once

#include <memory>

#include "sending/gather_job.h"
#include "sending/gather_source.h"
#include "ui/dialog.h"
#include "ui/worker.h"

namespace solvane {

struct SAddinState;

namespace ui {
class Ui;
}

// The gathering window: runs one worker that fills the recipient list from its source, polls it every 500 ms and ends with OK once it has completed (the
// records are then on the recipient list, as many as its Size) or with Cancel when it failed or the
// user cancelled (the list is then empty).
class CGetEmailAddressesDlg : public ui::Dialog {
 public:
  // The source must outlive the window.
  CGetEmailAddressesDlg(SAddinState& state, ui::Ui& ui, IGatherSource& source);
  ~CGetEmailAddressesDlg() override;

  const ui::SDialogTemplate& Template() const override;
  void OnInitDialog(ui::DialogView& view) override;
  void OnCommand(int id, ui::DialogView& view) override;
  void OnTimer(unsigned id, ui::DialogView& view) override;

 private:
  void StartWorker(ui::DialogView& view);
  void OnCancel(ui::DialogView& view);
  void StopWorker();
  void ReleaseWorker();

  SAddinState& m_state;
  ui::Ui& m_ui;
  IGatherSource& m_source;
  std::shared_ptr<ui::ProgressPoster> m_spProgress;
  // Shared with the worker, which writes nothing else.
  std::shared_ptr<SGatherJob> m_spJob;
  std::unique_ptr<ui::Worker> m_pWorker;  // last, so it is let go (and waited for) first
};

}  // namespace solvane

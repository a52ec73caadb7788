#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/mapi_folder.h"
#include "host/ref.h"
#include "sending/copy_participant.h"
#include "sending/personalize_item.h"
#include "sending/report.h"
#include "ui/dialog.h"

namespace solvane {

struct SAddinState;
struct SOptions;
struct SRecipientItem;

namespace os {
class Os;
}
namespace ui {
class Ui;
}

// The send window: on a periodic timer, one recipient per tick, it takes the front record off the
// recipient list, sends that recipient a personalised copy of the template and adds the outcome to the
// report. When the list is empty it disposes of the template; Stop ends the run early. Enter and Escape
// do nothing: only Close, enabled once no run is active, ends the window.
class CSendEmailDlg : public ui::Dialog {
 public:
  // `nTotal` is the number of records on the recipient list; the copies are personalised with `forms`,
  // and the participant, if any, takes part in each copy.
  CSendEmailDlg(SAddinState& state, const SOptions& options, ui::Ui& ui, os::Os& os, std::uint32_t nTotal,
                const SMacroFormSet& forms = {}, ICopyParticipant* pParticipant = nullptr);

  const ui::SDialogTemplate& Template() const override;
  void OnInitDialog(ui::DialogView& view) override;
  void OnCommand(int id, ui::DialogView& view) override;
  void OnTimer(unsigned id, ui::DialogView& view) override;

  // The rows of the run so far, for whoever watches the window in place of a person.
  const CSendReport& Report() const { return m_report; }

 private:
  enum class ERun { kRunning, kFinished, kStopped };

  void Dispatch(ui::DialogView& view);
  SCopyOutcome SendCopy(const SRecipientItem& record);
  void EndRun(ui::DialogView& view);
  void PurgeDeletedItems();
  void OnStop(ui::DialogView& view);
  void ShowRunState(ui::DialogView& view, ERun run);
  void ShowCounter(ui::DialogView& view, int id, std::u16string_view label, std::int64_t value);
  void ShowCounters(ui::DialogView& view);

  SAddinState& m_state;
  const SOptions& m_options;
  const std::uint32_t m_nTotal;
  ICopyParticipant* const m_pParticipant;
  CSendReport m_report;
  std::int32_t m_nSent = 0;
  std::int32_t m_nSucceeded = 0;
  std::int32_t m_nFailed = 0;
  host::Ref<host::IMAPIFolder> m_spDeletedItems;  // empty when the host did not give it
  SCompiledTexts m_compiled;                      // the template's texts, compiled by the first copy
  std::u16string m_strLabel;
  ERun m_run = ERun::kRunning;
  bool m_bBusy = false;  // a tick is being handled
};

}  // namespace solvane

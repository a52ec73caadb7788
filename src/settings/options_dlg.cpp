#include "settings/options_dlg.h"

#include <optional>
#include <utility>

#include "settings/delay_field.h"
#include "settings/options_store.h"
#include "settings/options_template.h"
#include "text/decimal.h"
#include "ui/message_box.h"
#include "ui/ui.h"

namespace solvane {

namespace {

void EnableDelay(ui::DialogView& view, bool enabled) {
  view.Enable(kIdDelaySeconds, enabled);
  view.Enable(kIdDelaySpin, enabled);
}

std::int32_t CheckValue(const ui::DialogView& view, int id) { return view.IsChecked(id) ? 1 : 0; }

}  // namespace

COptionsDlg::COptionsDlg(SOptions& options, std::u16string dataFolder, ui::Ui& ui, os::Os& os,
                         IOptionsMenuCommands* pMenuCommands)
    : m_options(options),
      m_strDataFolder(std::move(dataFolder)),
      m_ui(ui),
      m_os(os),
      m_pMenuCommands(pMenuCommands) {}

const ui::SDialogTemplate& COptionsDlg::Template() const { return OptionsTemplate(); }

// Each check box shows whether its option is in force by the test its reader applies, so a value other
// than 0 or 1 read from the file shows as it acts.
void COptionsDlg::OnInitDialog(ui::DialogView& view) {
  view.SetUpDownRange(kIdDelaySpin, 0, kDelaySpinMaximum);
  view.SetUpDownPosition(kIdDelaySpin, 0);

  view.SetChecked(kIdDeleteSentCopies, m_options.DeletesSentCopies());

  const bool bSourceAction = m_options.sourceAction > 0;
  view.SetChecked(kIdSourceAction, bSourceAction);
  view.Enable(kIdSaveToDrafts, bSourceAction);
  if (bSourceAction) view.SetChecked(kIdSaveToDrafts, m_options.sourceAction == 1);

  const bool bDelay = m_options.DelaysSending();
  view.SetChecked(kIdDelaySending, bDelay);
  EnableDelay(view, bDelay);
  if (bDelay) {
    // The spin writes its own, range-bound position into the edit, so the delay's text goes in after it:
    // a stored delay beyond the spin's range still shows, and is stored again, as it is.
    view.SetUpDownPosition(kIdDelaySpin, m_options.delaySeconds);
    view.SetText(kIdDelaySeconds, text::ToDecimal(m_options.delaySeconds));
  }

  view.SetChecked(kIdWarnBlankContent, m_options.WarnsOnBlankContent());
  view.SetChecked(kIdPromptOnSendButton, m_options.PromptsOnSend());
}

void COptionsDlg::OnCommand(int id, ui::DialogView& view) {
  switch (id) {
    case kIdSourceAction:
      view.Enable(kIdSaveToDrafts, view.IsChecked(kIdSourceAction));
      break;
    case kIdDelaySending:
      EnableDelay(view, view.IsChecked(kIdDelaySending));
      break;
    case kIdOptionsOk:
    case ui::kIdOk:
      OnOk(view);
      break;
    case kIdOptionsCancel:
    case ui::kIdCancel:
      view.EndDialog(ui::kIdCancel);
      break;
    case kIdMenuWebSite:
      if (m_pMenuCommands) m_pMenuCommands->OnWebSite(view);
      break;
    case kIdMenuSupport:
      if (m_pMenuCommands) m_pMenuCommands->OnSupport(view);
      break;
    case kIdMenuAbout:
      if (m_pMenuCommands) m_pMenuCommands->OnAbout(view);
      break;
    default:
      break;
  }
}

// Each value goes into the record as soon as it is read; a warning stops there with the window open,
// leaving the values stored before it changed in memory only.
void COptionsDlg::OnOk(ui::DialogView& view) {
  m_options.deleteSentCopies = CheckValue(view, kIdDeleteSentCopies);

  if (!view.IsChecked(kIdSourceAction)) {
    m_options.sourceAction = 0;
  } else if (view.IsChecked(kIdSaveToDrafts)) {
    m_options.sourceAction = 1;
  } else {
    Warn(view, u"Please choose an action.");
    return;
  }

  if (!view.IsChecked(kIdDelaySending)) {
    m_options.delaySeconds = 0;
  } else if (const std::optional<std::int32_t> delay = ParseDelayField(view.Text(kIdDelaySeconds))) {
    m_options.delaySeconds = *delay;
  } else {
    Warn(view, u"Please enter a number into the field.");
    view.SetFocus(kIdDelaySeconds);
    return;
  }

  m_options.warnBlankContent = CheckValue(view, kIdWarnBlankContent);
  m_options.promptOnSendButton = CheckValue(view, kIdPromptOnSendButton);

  SaveOptions(m_options, m_strDataFolder, m_os);  // a failed save shows nothing: the values apply all the same
  view.EndDialog(ui::kIdOk);
}

void COptionsDlg::Warn(ui::DialogView& view, std::u16string_view text) {
  ui::Tell(m_ui, ui::Owner(view), text, ui::MessageIcon::kWarning);
}

}  // namespace solvane

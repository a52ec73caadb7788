/*
 * Fills in the Options window from the choices, words the plan from what its controls then show,
 * and presses OK or Cancel before OnOpen returns. ApplyOptionChoices puts the same choices
 * straight into an SOptions, with no window. Either way, an unset choice leaves the present value
 * alone.
 */
#include "cli/terminal/options_answer.h"

#include <iostream>
#include <string>

#include "settings/delay_field.h"
#include "settings/options_template.h"
#include "text/decimal.h"

namespace solvane::cli {

void COptionsAnswer::OnOpen(ui::Dialog& dialog, CTerminalDialogView& view) {
  if (m_choices.deleteSentCopies) SetCheck(dialog, view, kIdDeleteSentCopies, *m_choices.deleteSentCopies);
  if (m_choices.saveSourceToDrafts) {
    SetCheck(dialog, view, kIdSourceAction, *m_choices.saveSourceToDrafts);
    if (*m_choices.saveSourceToDrafts) SetCheck(dialog, view, kIdSaveToDrafts, true);
  }
  if (m_choices.delaySeconds) {
    // Zero only clears the check box, and the seconds field keeps its text.
    SetCheck(dialog, view, kIdDelaySending, *m_choices.delaySeconds > 0);
    if (*m_choices.delaySeconds > 0) view.Type(kIdDelaySeconds, text::ToDecimal(*m_choices.delaySeconds));
  }
  if (m_choices.warnBlankContent) SetCheck(dialog, view, kIdWarnBlankContent, *m_choices.warnBlankContent);
  if (m_choices.promptOnSendButton) SetCheck(dialog, view, kIdPromptOnSendButton, *m_choices.promptOnSendButton);

  // Comes after every control is set, because Agreed reads the controls.
  Press(dialog, view, Agreed(view) ? kIdOptionsOk : kIdOptionsCancel);
  // OK leaves the window open only after telling why (a box has said it): nothing here can change it.
  if (!view.Ended()) Press(dialog, view, kIdOptionsCancel);
}

void COptionsAnswer::OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) { Press(dialog, view, kIdOptionsCancel); }

void ApplyOptionChoices(SOptions& options, const SOptionChoices& choices) {
  if (choices.deleteSentCopies) options.deleteSentCopies = *choices.deleteSentCopies ? 1 : 0;
  if (choices.saveSourceToDrafts) options.sourceAction = *choices.saveSourceToDrafts ? 1 : 0;
  if (choices.delaySeconds) options.delaySeconds = *choices.delaySeconds;
  if (choices.warnBlankContent) options.warnBlankContent = *choices.warnBlankContent ? 1 : 0;
  if (choices.promptOnSendButton) options.promptOnSendButton = *choices.promptOnSendButton ? 1 : 0;
}

bool COptionsAnswer::Agreed(const CTerminalDialogView& view) {
  // Taken from the controls and not from the choices, so stored values that no choice names are
  // told too. A delay text that does not parse counts as 0.
  const SRunPace pace{
      .delaySeconds = view.IsChecked(kIdDelaySending) ? ParseDelayField(view.Text(kIdDelaySeconds)).value_or(0) : 0,
      .bKeepsSentCopies = !view.IsChecked(kIdDeleteSentCopies)};
  const std::string strPlan = RunPlanText(m_plan, pace);
  if (m_choices.bConfirmed) {
    m_console.Line("solvane: sending " + strPlan);
    return true;
  }
  m_console.Ask("Send " + strPlan + "? [y/N] ");
  std::string strAnswer;
  // At the end of input the answer stays empty, which means no. "Yes" with a capital is also a no.
  std::getline(std::cin, strAnswer);
  return strAnswer == "y" || strAnswer == "Y" || strAnswer == "yes";
}

}  // namespace solvane::cli

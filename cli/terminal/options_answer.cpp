#include "cli/terminal/options_answer.h"

#include <iostream>
#include <string>

#include "settings/options_template.h"
#include "text/decimal.h"
#include "text/utf8.h"

namespace solvane::cli {

void COptionsAnswer::OnOpen(ui::Dialog& dialog, CTerminalDialogView& view) {
  if (m_choices.deleteSentCopies) SetCheck(dialog, view, kIdDeleteSentCopies, *m_choices.deleteSentCopies);
  if (m_choices.saveSourceToDrafts) {
    SetCheck(dialog, view, kIdSourceAction, *m_choices.saveSourceToDrafts);
    if (*m_choices.saveSourceToDrafts) SetCheck(dialog, view, kIdSaveToDrafts, true);
  }
  if (m_choices.delaySeconds) {
    SetCheck(dialog, view, kIdDelaySending, *m_choices.delaySeconds > 0);
    if (*m_choices.delaySeconds > 0) view.Type(kIdDelaySeconds, text::ToDecimal(*m_choices.delaySeconds));
  }
  if (m_choices.warnBlankContent) SetCheck(dialog, view, kIdWarnBlankContent, *m_choices.warnBlankContent);
  if (m_choices.promptOnSendButton) SetCheck(dialog, view, kIdPromptOnSendButton, *m_choices.promptOnSendButton);

  PrintSummary(view);
  Press(dialog, view, Confirm() ? kIdOptionsOk : kIdOptionsCancel);
  // OK leaves the window open only after telling why (a box has said it): nothing here can change it.
  if (!view.Ended()) Press(dialog, view, kIdOptionsCancel);
}

void COptionsAnswer::OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) { Press(dialog, view, kIdOptionsCancel); }

void COptionsAnswer::PrintSummary(const CTerminalDialogView& view) {
  const auto yesNo = [&](int id) { return view.IsChecked(id) ? "yes" : "no"; };
  const bool bDelay = view.IsChecked(kIdDelaySending);
  m_console.Line("solvane: options of this run:");
  m_console.Line(std::string("  delete the sent copies from Sent Items (--keep-sent-copies): ") + yesNo(kIdDeleteSentCopies));
  m_console.Line(std::string("  save the source message to Drafts (--no-source-action): ") +
                 (view.IsChecked(kIdSourceAction) && view.IsChecked(kIdSaveToDrafts) ? "yes" : "no"));
  m_console.Line("  delay between two recipients (--delay N): " +
                 (bDelay ? text::ToUtf8(view.Text(kIdDelaySeconds)) + " s" : std::string("none")));
  m_console.Line(std::string("  refuse a blank subject or content (--no-blank-warning): ") + yesNo(kIdWarnBlankContent));
  m_console.Line(std::string("  prompt on the mail program's own Send (--no-send-prompt): ") + yesNo(kIdPromptOnSendButton));
}

void ApplyOptionChoices(SOptions& options, const SOptionChoices& choices) {
  if (choices.deleteSentCopies) options.deleteSentCopies = *choices.deleteSentCopies ? 1 : 0;
  if (choices.saveSourceToDrafts) options.sourceAction = *choices.saveSourceToDrafts ? 1 : 0;
  if (choices.delaySeconds) options.delaySeconds = *choices.delaySeconds;
  if (choices.warnBlankContent) options.warnBlankContent = *choices.warnBlankContent ? 1 : 0;
  if (choices.promptOnSendButton) options.promptOnSendButton = *choices.promptOnSendButton ? 1 : 0;
}

bool COptionsAnswer::Confirm() {
  if (m_choices.bConfirmed) return true;
  m_console.Line("Send with these options? [y/N] ");
  std::string strAnswer;
  std::getline(std::cin, strAnswer);
  return strAnswer == "y" || strAnswer == "Y" || strAnswer == "yes";
}

}  // namespace solvane::cli

/*
 * Turns the gathering window's bar into a percentage line on the console.
 */
#include "cli/terminal/gather_progress.h"

#include <string>

#include "sending/get_email_addresses_template.h"

namespace solvane::cli {

void CGatherProgress::Draw(const CTerminalDialogView& view) {
  const STerminalControl& bar = view.Control(kIdGatherProgress);
  // Widened before subtracting, so a wide range cannot overflow. From 0 to 40, position 10 gives
  // 25%.
  const long long nSpan = static_cast<long long>(bar.high) - bar.low;
  const long long nPercent = nSpan > 0 ? (static_cast<long long>(bar.position) - bar.low) * 100 / nSpan : 0;
  m_console.Progress("gathering the addresses " + std::to_string(nPercent) + "%");
}

void CGatherProgress::OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) { Press(dialog, view, kIdGatherCancel); }

void CGatherProgress::OnClose(ui::Dialog&, CTerminalDialogView& view, int) {
  // Drawn once more, so the line left behind shows the last position.
  Draw(view);
  m_console.EndProgress();
}

}  // namespace solvane::cli

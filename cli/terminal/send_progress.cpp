#include "cli/terminal/send_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "sending/report.h"
#include "sending/send_email_dlg.h"
#include "sending/send_email_template.h"
#include "text/decimal.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kRedrawPeriod{100};
constexpr int kBarWidth = 20;
// A bar narrower than this says too little to be worth its room.
constexpr int kMinBarWidth = 5;

// Rounds up, so a run with time left does not show zero: 3661.2 becomes 3662 and prints as
// 1:01:02. Negative input counts as 0.
std::string Duration(double seconds) {
  const auto nTotal = static_cast<long long>(std::ceil(std::max(seconds, 0.0)));
  char sz[32];
  std::snprintf(sz, sizeof sz, "%lld:%02lld:%02lld", nTotal / 3600, nTotal / 60 % 60, nTotal % 60);
  return sz;
}

// The number at the end of a counter label ("Total: 12").
std::uint32_t LabelNumber(const std::u16string& label) {
  // Digits are joined wherever they stand, so "Total: 12" goes 0, 1, 12; a label without digits
  // gives 0.
  std::uint32_t n = 0;
  for (char16_t unit : label) {
    if (unit >= u'0' && unit <= u'9') n = n * 10 + static_cast<std::uint32_t>(unit - u'0');
  }
  return n;
}

std::span<const SReportItem> RowsOf(const ui::Dialog& dialog) {
  // The cast is to a reference, so a dialog of another type throws std::bad_cast.
  return dynamic_cast<const CSendEmailDlg&>(dialog).Report().Items();
}

}  // namespace

std::string ProgressLine(const SSendOutcome& outcome, std::chrono::duration<double> elapsed, const SOptions& options,
                         std::size_t nWidth) {
  const std::uint32_t nSent = outcome.nSucceeded + outcome.nFailed;
  const double fraction = outcome.nTotal ? std::min(1.0, static_cast<double>(nSent) / outcome.nTotal) : 1.0;
  const double rate = elapsed.count() > 0 ? nSent / elapsed.count() : 0.0;
  const std::uint32_t nLeft = outcome.nTotal > nSent ? outcome.nTotal - nSent : 0;
  // With a delay the run goes at its pace: one period between two copies, none before the first or after
  // the last (CSendProgress hurries the window's timer then).
  const double secondsLeft = options.DelaysSending() ? (nLeft > 0 ? nLeft - 1.0 : 0.0) * options.delaySeconds
                             : rate > 0             ? nLeft / rate
                                                    : 0.0;
  char sz[160];
  std::snprintf(sz, sizeof sz, "%3d%%  sent %u/%u  ok %u  failed %u", static_cast<int>(fraction * 100), nSent,
                outcome.nTotal, outcome.nSucceeded, outcome.nFailed);
  const std::string strCounts = sz;
  std::snprintf(sz, sizeof sz, "  %.1f/s", rate);
  const std::string strRate = sz;
  const std::string strLeft = "  left " + Duration(secondsLeft);

  // What a narrow line gives up first: the rate, then the time left, then bar width; the counts stay.
  const std::size_t nBarFrame = std::string_view("[] ").size();
  std::string strTail = strRate + strLeft;
  if (nBarFrame + kBarWidth + strCounts.size() + strTail.size() > nWidth) strTail = strLeft;
  if (nBarFrame + kBarWidth + strCounts.size() + strTail.size() > nWidth) strTail.clear();
  const std::size_t nRoom = nWidth - std::min(nWidth, nBarFrame + strCounts.size());
  const int nBar = static_cast<int>(std::min<std::size_t>(kBarWidth, nRoom));
  if (nBar < kMinBarWidth) {
    // Without the bar the percentage needs no room kept for its digits.
    const std::string strBare = strCounts.substr(strCounts.find_first_not_of(' '));
    return strBare.substr(0, nWidth);
  }
  const int nFilled = static_cast<int>(fraction * nBar);
  return "[" + std::string(static_cast<std::size_t>(nFilled), '#') + std::string(static_cast<std::size_t>(nBar - nFilled), '.') +
         "] " + strCounts + strTail;
}

// The send window ticks once per copy and once more to end the run, each a delay apart: the terminal
// waits only between two copies, so the first tick and the one that ends the run come at once.
namespace {
void HurryTimers(CTerminalDialogView& view) {
  for (STerminalTimer& timer : view.Timers()) timer.due = Clock::now();
}
}  // namespace

void CSendProgress::OnOpen(ui::Dialog&, CTerminalDialogView& view) {
  HurryTimers(view);
  m_outcome = {};
  m_outcome.bShown = true;
  m_outcome.nTotal = LabelNumber(view.Text(kIdSendTotal));
  m_nRowsRead = 0;
  m_started = Clock::now();
  m_lastDrawn = {};
  m_logPace = CLogPace(m_started);
  Draw(false);
}

void CSendProgress::ReadRows(const ui::Dialog& dialog) {
  const std::span<const SReportItem> rows = RowsOf(dialog);
  for (; m_nRowsRead < rows.size(); ++m_nRowsRead) {
    const auto& [status, text] = rows[m_nRowsRead];
    if (status == ReportStatus::Succeeded) ++m_outcome.nSucceeded;
    if (status == ReportStatus::Failed) ++m_outcome.nFailed;
    if (status == ReportStatus::UserCancel) m_outcome.bStopped = true;
    // On a terminal the bar shows the successes; every other row, and every row in a log, gets a line.
    if (!m_console.IsTerminal() || status != ReportStatus::Succeeded) {
      m_console.Line(text::ToUtf8(ReportStatusText(status)) + "  " + text::ToUtf8(ListedText(text)));
    }
  }
}

void CSendProgress::Draw(bool bFinal) {
  const Clock::time_point now = Clock::now();
  if (!m_console.IsTerminal()) {
    // A log has the summary line at the end, so it only gets the lines its pace asks for.
    if (!bFinal && m_logPace.Due(now, m_outcome.nSucceeded + m_outcome.nFailed, m_outcome.nTotal)) {
      m_console.Line("solvane: " + ProgressLine(m_outcome, now - m_started, m_options));
    }
    return;
  }
  // With a delay the line is drawn after every copy: the next one is a delay away.
  if (!bFinal && !m_options.DelaysSending() && now - m_lastDrawn < kRedrawPeriod) return;
  m_lastDrawn = now;
  m_console.Progress(ProgressLine(m_outcome, now - m_started, m_options, m_console.ProgressWidth()));
  if (bFinal) m_console.EndProgress();
}

void CSendProgress::OnIdle(ui::Dialog& dialog, CTerminalDialogView& view) {
  if (m_fnStop && view.IsEnabled(kIdSendStop) && m_fnStop()) Press(dialog, view, kIdSendStop);
  ReadRows(dialog);
  if (m_outcome.nSucceeded + m_outcome.nFailed >= m_outcome.nTotal) HurryTimers(view);
  const bool bOver = view.IsEnabled(kIdSendClose);
  Draw(bOver);
  if (!bOver) return;
  Press(dialog, view, kIdSendClose);
}

void CSendProgress::OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) {
  if (view.IsEnabled(kIdSendStop)) {
    m_console.Line("solvane: stopping after the message being sent (Ctrl-C again ends at once)");
    Press(dialog, view, kIdSendStop);
  }
}

void CSendProgress::OnClose(ui::Dialog& dialog, CTerminalDialogView&, int) {
  ReadRows(dialog);
  if (m_fnHook) m_fnHook(RowsOf(dialog));
}

}  // namespace solvane::cli

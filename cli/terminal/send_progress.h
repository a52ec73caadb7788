#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "cli/terminal/console.h"
#include "cli/terminal/log_pace.h"
#include "cli/terminal/window_driver.h"
#include "sending/report_item.h"
#include "settings/options.h"

namespace solvane::cli {

// What a send window's run came to, read from its report list when it closed.
struct SSendOutcome {
  bool bShown = false;
  std::uint32_t nTotal = 0;
  std::uint32_t nSucceeded = 0;
  std::uint32_t nFailed = 0;
  bool bStopped = false;  // a "User cancel" row
};

// Watches the send window as a person would: a progress bar on standard error (sent, succeeded, failed,
// rate, time left), redrawn at most ten times a second in the terminal's width, when it is a terminal;
// otherwise one line per report row and a progress line at the pace of CLogPace (failures always get
// their line). Ctrl-C presses Stop. Once the run is over it presses
// Close. The rows are read from the window's report, the one place that holds them; when the window
// closes, the close hook (if any) sees them all, to print or save them. The run can also be stopped from
// within, when what a copy met means that no later copy can go (StopWhen).
class CSendProgress final : public IWindowDriver {
 public:
  using CloseHook = std::function<void(std::span<const SReportItem> rows)>;

  // The options are read when the window opens, after the Options window has had its say.
  CSendProgress(CConsole& console, const SOptions& options, CloseHook hook = {})
      : m_console(console), m_options(options), m_fnHook(std::move(hook)) {}

  void OnOpen(ui::Dialog& dialog, CTerminalDialogView& view) override;
  void OnIdle(ui::Dialog& dialog, CTerminalDialogView& view) override;
  void OnInterrupt(ui::Dialog& dialog, CTerminalDialogView& view) override;
  void OnClose(ui::Dialog& dialog, CTerminalDialogView& view, int result) override;


  // Asked after each copy: true stops the run as Ctrl-C does, after the copy that was being sent.
  void StopWhen(std::function<bool()> fnStop) { m_fnStop = std::move(fnStop); }

  const SSendOutcome& Outcome() const { return m_outcome; }

 private:
  void ReadRows(const ui::Dialog& dialog);
  void Draw(bool bFinal);

  CConsole& m_console;
  const SOptions& m_options;
  CloseHook m_fnHook;
  std::function<bool()> m_fnStop;
  SSendOutcome m_outcome;
  std::size_t m_nRowsRead = 0;
  std::chrono::steady_clock::time_point m_started;
  std::chrono::steady_clock::time_point m_lastDrawn;
  CLogPace m_logPace{std::chrono::steady_clock::time_point{}};
};

// The progress line for a run: "[#####.....]  50%  sent 5/10  ok 4  failed 1  12.5/s  left 0:00:01", in
// at most nWidth characters: a narrower line leaves out the rate, then the time left, then shortens the bar
// and at last drops it, and the counts that remain are cut at the width.
std::string ProgressLine(const SSendOutcome& outcome, std::chrono::duration<double> elapsed, const SOptions& options,
                         std::size_t nWidth = std::string::npos);

}  // namespace solvane::cli

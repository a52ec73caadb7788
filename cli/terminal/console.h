#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace solvane::cli {

// The terminal's standard error: lines from any thread, and one progress line redrawn in place when
// standard error is a terminal. A line printed while the progress line shows goes above it.
class CConsole {
 public:
  CConsole();

  bool IsTerminal() const { return m_bTerminal; }
  void Line(std::string_view text);
  // Redraws the progress line (a terminal only).
  void Progress(std::string_view text);
  // Leaves the progress line as it is and goes on below it.
  void EndProgress();

 private:
  std::mutex m_mutex;
  bool m_bTerminal;
  bool m_bProgressShown = false;
};

}  // namespace solvane::cli

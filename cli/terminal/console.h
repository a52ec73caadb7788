#pragma once

#include <cstddef>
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
  // A question, left open on its line for the answer typed after it.
  void Ask(std::string_view text);
  // Redraws the progress line (a terminal only), cut to ProgressWidth so that it never wraps.
  void Progress(std::string_view text);
  // Leaves the progress line as it is and goes on below it.
  void EndProgress();
  // How many characters the progress line may hold: one less than the terminal's width as it is now
  // (a terminal may wrap on writing its last column), and no limit when the width is not known.
  std::size_t ProgressWidth() const;

 private:
  // Writes text in place of the progress line, if one shows.
  void PrintAbove(std::string_view text);

  std::mutex m_mutex;
  bool m_bTerminal;
  bool m_bProgressShown = false;
};

// The longest start of a UTF-8 text that holds at most nWidth characters (code points).
std::string_view CutToWidth(std::string_view text, std::size_t nWidth);

}  // namespace solvane::cli

#include "cli/terminal/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace solvane::cli {

namespace {

// Back to the start of the line and clear it.
constexpr std::string_view kClearLine = "\r\x1B[K";

// What standard output holds so far goes out first, so that both streams into one pipe or file keep
// the order a terminal shows.
void Put(std::string_view text) {
  std::fflush(stdout);
  std::fwrite(text.data(), 1, text.size(), stderr);
}

}  // namespace

std::string_view CutToWidth(std::string_view text, std::size_t nWidth) {
  std::size_t nChars = 0;
  for (std::size_t n = 0; n < text.size(); ++n) {
    // A byte that starts a character, once nWidth of them have been counted, starts the first one cut.
    const bool bStartsCharacter = (static_cast<unsigned char>(text[n]) & 0xC0) != 0x80;
    if (bStartsCharacter && nChars++ == nWidth) return text.substr(0, n);
  }
  return text;
}

CConsole::CConsole() : m_bTerminal(::isatty(STDERR_FILENO) == 1) {}

void CConsole::Line(std::string_view text) {
  std::string strLine(text);
  strLine += '\n';
  PrintAbove(strLine);
}

void CConsole::Ask(std::string_view text) { PrintAbove(text); }

void CConsole::PrintAbove(std::string_view text) {
  std::lock_guard lock(m_mutex);
  // One write each, so lines from several threads never mix.
  std::string strOut = m_bProgressShown ? std::string(kClearLine) : std::string();
  strOut.append(text);
  Put(strOut);
  std::fflush(stderr);
  m_bProgressShown = false;
}

void CConsole::Progress(std::string_view text) {
  if (!m_bTerminal) return;
  // Read at each draw, so a resized window gets lines of its new width from the next draw on.
  const std::size_t nWidth = ProgressWidth();
  std::lock_guard lock(m_mutex);
  Put(kClearLine);
  Put(CutToWidth(text, nWidth));
  std::fflush(stderr);
  m_bProgressShown = true;
}

void CConsole::EndProgress() {
  std::lock_guard lock(m_mutex);
  if (m_bProgressShown) Put("\n");
  std::fflush(stderr);
  m_bProgressShown = false;
}

std::size_t CConsole::ProgressWidth() const {
  winsize size{};
  if (!m_bTerminal || ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return std::string::npos;
  return size.ws_col - 1u;
}

}  // namespace solvane::cli

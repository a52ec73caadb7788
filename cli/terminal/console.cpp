#include "cli/terminal/console.h"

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

CConsole::CConsole() : m_bTerminal(::isatty(STDERR_FILENO) == 1) {}

void CConsole::Line(std::string_view text) {
  std::lock_guard lock(m_mutex);
  // One write per line, so lines from several threads never mix.
  std::string strLine = m_bProgressShown ? std::string(kClearLine) : std::string();
  strLine.append(text);
  strLine += '\n';
  Put(strLine);
  m_bProgressShown = false;
}

void CConsole::Progress(std::string_view text) {
  if (!m_bTerminal) return;
  std::lock_guard lock(m_mutex);
  Put(kClearLine);
  Put(text);
  std::fflush(stderr);
  m_bProgressShown = true;
}

void CConsole::EndProgress() {
  std::lock_guard lock(m_mutex);
  if (m_bProgressShown) Put("\n");
  std::fflush(stderr);
  m_bProgressShown = false;
}

}  // namespace solvane::cli

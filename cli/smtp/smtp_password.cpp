/*
 * Supplies the password for an SMTP login from one of three sources: a command's output, a
 * password already in the settings, or a line typed at the terminal. WithPassword picks the
 * source, and the helpers either return a line or throw CBadInput. While the person types,
 * CEchoOff keeps the terminal's old settings in two globals, because a signal handler receives
 * nothing but the signal number.
 */
#include "cli/smtp/smtp_password.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace solvane::cli {
namespace {

constexpr const char* kNoPassword = "set SOLVANE_SMTP_PASSWORD or --smtp-password-command";

// The terminal's settings while echo is off, put back by a signal that ends the process meanwhile, so
// that a Ctrl-C at the prompt does not leave the terminal silent.
int g_nTerminal = -1;
termios g_echoing{};

// The signal stays blocked while its handler runs, so the raised one is delivered on return and
// ends the process by the default action, with the echo already back.
extern "C" void RestoreEchoAndDie(int nSignal) {
  tcsetattr(g_nTerminal, TCSANOW, &g_echoing);
  signal(nSignal, SIG_DFL);
  raise(nSignal);
}

class CEchoOff {
 public:
  explicit CEchoOff(int nTerminal) {
    g_nTerminal = nTerminal;
    // The settings are saved before the handlers are installed, so a handler never restores an
    // unfilled g_echoing. Where this fails, nothing is changed and the destructor does nothing.
    m_bSet = tcgetattr(nTerminal, &g_echoing) == 0;
    if (!m_bSet) return;
    struct sigaction action {};
    action.sa_handler = RestoreEchoAndDie;
    sigemptyset(&action.sa_mask);
    for (int n = 0; n < 3; ++n) sigaction(kSignals[n], &action, &m_previous[n]);
    termios quiet = g_echoing;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;  // the Enter still ends the line on the screen
    tcsetattr(nTerminal, TCSAFLUSH, &quiet);
  }
  ~CEchoOff() {
    if (!m_bSet) return;
    // Echo comes back before the earlier handlers do, so a signal between the two steps still
    // finds RestoreEchoAndDie in place.
    tcsetattr(g_nTerminal, TCSAFLUSH, &g_echoing);
    for (int n = 0; n < 3; ++n) sigaction(kSignals[n], &m_previous[n], nullptr);
  }
  CEchoOff(const CEchoOff&) = delete;
  CEchoOff& operator=(const CEchoOff&) = delete;

 private:
  static constexpr int kSignals[3] = {SIGINT, SIGTERM, SIGHUP};
  bool m_bSet = false;
  struct sigaction m_previous[3] {};
};

struct SCloseFile {
  void operator()(const int* pn) const { ::close(*pn); }
};

// One line typed at the process's terminal, which need not be its standard input.
std::string AskAtTerminal(const SSmtpSettings& settings) {
  int nTerminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (nTerminal < 0) throw CBadInput(std::string("--smtp-user needs a password: ") + kNoPassword);
  // Owns the descriptor, not memory: the deleter closes the number pn points to. The inner block
  // below ends first, so echo is restored while the terminal is still open.
  const std::unique_ptr<int, SCloseFile> closer(&nTerminal);
  const std::string strPrompt = "SMTP password for " + settings.User + " at " + settings.Url + ": ";
  std::string strLine;
  {
    const CEchoOff echoOff(nTerminal);
    if (::write(nTerminal, strPrompt.data(), strPrompt.size()) < 0) {
      throw CBadInput(std::string("cannot ask for the SMTP password: ") + kNoPassword);
    }
    char ch = 0;
    while (::read(nTerminal, &ch, 1) == 1 && ch != '\n') strLine += ch;
  }
  if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
  return strLine;
}

struct SClosePipe {
  void operator()(FILE* p) const { pclose(p); }
};

// The first line the command prints; its other lines are not read as the password.
std::string RunPasswordCommand(const std::string& strCommand) {
  const std::string strWhat = "--smtp-password-command '" + strCommand + "'";
  // Flushes buffered output first, so that it comes out ahead of what the command itself writes.
  std::fflush(nullptr);
  FILE* pPipe = ::popen(strCommand.c_str(), "re");
  if (!pPipe) throw CBadInput(strWhat + ": cannot be run");
  std::string strOut;
  char sz[256];
  // Reads to the end before pclose, so a command that prints more than one line is not cut off by
  // a closed pipe.
  for (std::size_t n; (n = std::fread(sz, 1, sizeof sz, pPipe)) > 0;) strOut.append(sz, n);
  const int nStatus = ::pclose(pPipe);
  if (nStatus == -1 || !WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0) {
    const std::string strHow = WIFEXITED(nStatus) ? "exit status " + std::to_string(WEXITSTATUS(nStatus))
                               : WIFSIGNALED(nStatus) ? "signal " + std::to_string(WTERMSIG(nStatus))
                                                      : std::string("unknown end");
    throw CBadInput(strWhat + " failed (" + strHow + "); nothing was sent");
  }
  // Without a line break find gives npos and substr keeps everything; "abc\r\nnote\n" gives "abc".
  std::string strLine = strOut.substr(0, strOut.find('\n'));
  if (!strLine.empty() && strLine.back() == '\r') strLine.pop_back();
  if (strLine.empty()) throw CBadInput(strWhat + " printed no password; nothing was sent");
  return strLine;
}

}  // namespace

SSmtpSettings WithPassword(SSmtpSettings settings) {
  if (settings.User.empty()) return settings;
  // The command wins even over a password already set; the terminal is asked when both are empty.
  if (!settings.PasswordCommand.empty()) {
    settings.Password = RunPasswordCommand(settings.PasswordCommand);
  } else if (settings.Password.empty()) {
    settings.Password = AskAtTerminal(settings);
    if (settings.Password.empty()) throw CBadInput("no SMTP password was given; nothing was sent");
  }
  return settings;
}

}  // namespace solvane::cli

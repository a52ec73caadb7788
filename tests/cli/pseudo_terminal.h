#pragma once

// Runs a program for a test as a person runs it at a terminal: its standard input and standard error are
// a pseudo-terminal of a given width, which the test reads and types into and may resize; its standard
// output goes to a file. A child that outlives the wait is killed, so a test never hangs.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace solvane::cli::testing {

class CTerminalProcess {
 public:
  CTerminalProcess(const std::vector<std::string>& arguments, const std::filesystem::path& workingFolder,
                   unsigned short nColumns)
      : m_stdout(workingFolder / "terminal-out") {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) throw std::runtime_error("no pseudo-terminal");
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    Resize(nColumns);
    const std::string strTerminal = ::ptsname(m_master);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, strTerminal.c_str(), O_RDWR | O_NOCTTY, 0);
    posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_stdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int error = ::posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments[0]);
  }

  ~CTerminalProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
    ::close(m_master);
  }
  CTerminalProcess(const CTerminalProcess&) = delete;
  CTerminalProcess& operator=(const CTerminalProcess&) = delete;

  void Resize(unsigned short nColumns) const {
    const winsize size{.ws_row = 24, .ws_col = nColumns, .ws_xpixel = 0, .ws_ypixel = 0};
    ::ioctl(m_master, TIOCSWINSZ, &size);
  }

  void Type(std::string_view keys) const { (void)!::write(m_master, keys.data(), keys.size()); }

  // Reads what the terminal shows until `text` is among it, the child has ended or the limit is over.
  bool WaitFor(std::string_view text, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (m_strShown.find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() > deadline || !ReadSome(20)) return false;
    }
    return true;
  }

  // Reads the terminal to the end and returns the exit status, or -signal when a signal ended the child.
  int Wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        break;
      }
      ReadSome(5);
    }
    m_pid = -1;
    while (ReadSome(0)) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  // All the terminal has shown so far, its control sequences and the line discipline's CR LF included.
  const std::string& Shown() const { return m_strShown; }
  std::string Stdout() const { return ReadFile(m_stdout); }

 private:
  // False when nothing more can come: the child has closed the terminal (or no output came in time and
  // the child has ended).
  bool ReadSome(int nTimeoutMs) {
    pollfd fd{m_master, POLLIN, 0};
    if (::poll(&fd, 1, nTimeoutMs) <= 0) return m_pid > 0;
    char buffer[4096];
    const ssize_t nRead = ::read(m_master, buffer, sizeof buffer);
    if (nRead <= 0) return false;
    m_strShown.append(buffer, static_cast<std::size_t>(nRead));
    return true;
  }

  int m_master = -1;
  pid_t m_pid = -1;
  std::filesystem::path m_stdout;
  std::string m_strShown;
};

}  // namespace solvane::cli::testing

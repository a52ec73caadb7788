#pragma once

// Runs a program as a child process for a test: its standard input is /dev/null, its output goes to
// files, and it is waited for (and killed when it outlives the wait), so a test never hangs.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace solvane::cli::testing {

class CChildProcess {
 public:
  // `environment` entries ("NAME=value") are added to the test's own environment.
  CChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& outputFolder,
                const std::vector<std::string>& environment = {}, const std::filesystem::path& workingFolder = {})
      : m_stdout(outputFolder / ("out-" + std::to_string(++Serial()))), m_stderr(m_stdout.string() + ".err") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, m_stdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    std::vector<std::string> arrEnvironment;
    for (char** p = environ; *p; ++p) arrEnvironment.emplace_back(*p);
    arrEnvironment.insert(arrEnvironment.end(), environment.begin(), environment.end());
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : arrEnvironment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const int error = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("cannot start " + arguments[0]);
  }

  ~CChildProcess() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  CChildProcess(const CChildProcess&) = delete;
  CChildProcess& operator=(const CChildProcess&) = delete;

  void Signal(int signal) const { ::kill(m_pid, signal); }

  // False once the child has ended (it is then reaped).
  bool Running() {
    if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_pid = -1;
    return m_pid > 0;
  }

  // The exit status, or -signal when a signal ended it; a child still running after the limit is killed
  // and reported as -SIGKILL.
  int Wait(std::chrono::seconds limit = std::chrono::seconds(120)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }

  std::string Stdout() const { return ReadFile(m_stdout); }
  std::string Stderr() const { return ReadFile(m_stderr); }

 private:
  static int& Serial() {
    static int nSerial = 0;
    return nSerial;
  }

  pid_t m_pid = -1;
  std::filesystem::path m_stdout;
  std::filesystem::path m_stderr;
};

}  // namespace solvane::cli::testing

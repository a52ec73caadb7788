#pragma once

// The SMTP server of smtp_fault_server.py on loopback for a test: it misbehaves at the commands the test
// names, and tells how many messages each address received.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "temp_folder.h"

namespace solvane::cli::testing {

class CFaultServer {
 public:
  // `faults` as the script takes them: "MAIL=421", "END=drop", "RCPT=451*0".
  explicit CFaultServer(const std::vector<std::string>& faults) {
    std::vector<std::string> arrArguments{"/usr/bin/python3", SOLVANE_SMTP_SINK_DIR "/smtp_fault_server.py",
                                          m_folder.Path().string()};
    arrArguments.insert(arrArguments.end(), faults.begin(), faults.end());
    m_spProcess = std::make_unique<CChildProcess>(arrArguments, m_folder.Path());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(m_folder / "port")) {
      if (!m_spProcess->Running() || std::chrono::steady_clock::now() > deadline) {
        throw std::runtime_error("the fault SMTP server did not start");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_nPort = std::stoi(ReadFile(m_folder / "port"));
  }

  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(m_nPort); }

  // How many accepted messages named each address as an envelope recipient.
  std::map<std::string, int> Received() const { return Counts("received"); }
  // The passwords of the logins tried, in order ("LOGIN=user:password" makes the server take one).
  std::string Logins() const { return std::filesystem::exists(m_folder / "logins") ? ReadFile(m_folder / "logins") : ""; }
  // How many 4xx replies (other than 421) the server gave.
  int Deferrals() const {
    int n = 0;
    for (const auto& [command, count] : Counts("deferred")) n += count;
    return n;
  }

 private:
  std::map<std::string, int> Counts(const char* name) const {
    std::map<std::string, int> mapCounts;
    if (!std::filesystem::exists(m_folder / name)) return mapCounts;
    const std::string strText = ReadFile(m_folder / name);
    std::size_t nStart = 0;
    for (std::size_t nEnd; (nEnd = strText.find_first_of(" \n", nStart)) != std::string::npos; nStart = nEnd + 1) {
      if (nEnd > nStart) ++mapCounts[strText.substr(nStart, nEnd - nStart)];
    }
    return mapCounts;
  }

  CTempFolder m_folder;
  int m_nPort = 0;
  std::unique_ptr<CChildProcess> m_spProcess;
};

}  // namespace solvane::cli::testing

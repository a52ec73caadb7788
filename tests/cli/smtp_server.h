#pragma once

// A real SMTP server on loopback for a test: Debian's aiosmtpd with the handler in smtp_sink.py, started
// on a free port by the test and stopped when it ends.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "loopback_port.h"
#include "temp_folder.h"

namespace solvane::cli::testing {

// One message as the server received it.
struct SReceived {
  std::string strFrom;
  std::vector<std::string> arrRecipients;  // the envelope's
  std::string strMessage;
};

class CSmtpServer {
 public:
  // `options` are the handler's: "refuse=a@x.org", "drop_once=2", "drop_from=3".
  // A port found free may be taken by another test before the server binds it: the server then ends,
  // and another port is tried.
  explicit CSmtpServer(const std::vector<std::string>& options = {}) {
    std::filesystem::create_directories(Inbox());
    for (int nTry = 0; nTry < 5; ++nTry) {
      m_nPort = FreeLoopbackPort();
      std::vector<std::string> arrArguments{"/usr/bin/python3", "-m", "aiosmtpd", "-n", "-l",
                                            "127.0.0.1:" + std::to_string(m_nPort), "-c", "smtp_sink.Sink",
                                            Inbox().string()};
      arrArguments.insert(arrArguments.end(), options.begin(), options.end());
      m_spProcess = std::make_unique<CChildProcess>(arrArguments, m_folder.Path(),
                                                    std::vector<std::string>{"PYTHONPATH=" SOLVANE_SMTP_SINK_DIR});
      if (WaitUntilListening(*m_spProcess, m_nPort)) return;
    }
    throw std::runtime_error("the SMTP server did not start");
  }

  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(m_nPort); }
  std::filesystem::path Inbox() const { return m_folder / "inbox"; }

  // The messages received so far, in the order they came.
  std::vector<SReceived> Received() const {
    std::vector<SReceived> arrReceived;
    for (const std::string& name : FileNames(Inbox())) {
      if (!name.ends_with(".eml")) continue;
      const std::filesystem::path path = Inbox() / name;
      std::string strEnvelope = ReadFile(std::filesystem::path(path).replace_extension(".rcpt"));
      SReceived received;
      std::size_t nStart = 0;
      for (std::size_t nEnd; (nEnd = strEnvelope.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1) {
        std::string strLine = strEnvelope.substr(nStart, nEnd - nStart);
        if (received.strFrom.empty() && nStart == 0) {
          received.strFrom = strLine;
        } else {
          received.arrRecipients.push_back(strLine);
        }
      }
      received.strMessage = ReadFile(path);
      arrReceived.push_back(std::move(received));
    }
    return arrReceived;
  }

  // How many messages have arrived so far, without reading them.
  std::size_t ReceivedCount() const {
    const std::vector<std::string> arrNames = FileNames(Inbox());
    return static_cast<std::size_t>(
        std::count_if(arrNames.begin(), arrNames.end(), [](const std::string& name) { return name.ends_with(".eml"); }));
  }

  // Waits until at least `count` messages have arrived; false after the limit.
  bool WaitForReceived(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(60)) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Received().size() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }

 private:
  CTempFolder m_folder;
  int m_nPort = 0;
  std::unique_ptr<CChildProcess> m_spProcess;  // killed and waited for when the server goes
};

}  // namespace solvane::cli::testing

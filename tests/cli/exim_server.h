#pragma once

// A real mail server on loopback for a test: Debian's Exim (exim4-daemon-light) on a free port with the
// configuration exim.conf.in, its TLS certificate issued by a certificate authority of the test's own
// (made with openssl), delivering every message into a Maildir. Stopped when the test ends.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "loopback_port.h"
#include "temp_folder.h"

namespace solvane::cli::testing {

class CEximServer {
 public:
  static constexpr const char* kUser = "tessa";
  static constexpr const char* kPassword = "exim-Pa55";

  // `certificateNames` are the server certificate's subject alternative names.
  explicit CEximServer(const std::string& certificateNames = "DNS:localhost,IP:127.0.0.1") {
    MakeCertificates(certificateNames);
    // As root Exim delivers as nobody (it never delivers as root), into a folder nobody may write.
    const bool bRoot = ::geteuid() == 0;
    std::filesystem::create_directories(m_folder / "box");
    if (bRoot) {
      ::chmod(m_folder.Path().c_str(), 0711);
      ::chmod((m_folder / "box").c_str(), 0777);
    }
    const std::string strUser = ::getpwuid(::getuid())->pw_name;
    const std::string strGroup = ::getgrgid(::getgid())->gr_name;
    for (int nTry = 0; nTry < 5; ++nTry) {
      m_nPort = FreeLoopbackPort();
      std::string strConfig = ReadFile(std::filesystem::path(SOLVANE_SMTP_SINK_DIR) / "exim.conf.in");
      for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
               {"@FOLDER@", m_folder.Path().string()},
               {"@PORT@", std::to_string(m_nPort)},
               {"@EXIM_USER@", strUser},
               {"@EXIM_GROUP@", strGroup},
               {"@DELIVERY_USER@", bRoot ? "nobody" : strUser},
               {"@DELIVERY_GROUP@", bRoot ? "nogroup" : strGroup},
               {"@USER@", kUser},
               {"@PASSWORD@", kPassword}}) {
        for (std::size_t n; (n = strConfig.find(name)) != std::string::npos;) strConfig.replace(n, name.size(), value);
      }
      WriteFile(m_folder / "exim.conf", strConfig);
      // -bdf: the daemon stays in the foreground, so that the test's child is the daemon itself.
      m_spProcess = std::make_unique<CChildProcess>(
          std::vector<std::string>{"/usr/sbin/exim4", "-C", (m_folder / "exim.conf").string(), "-bdf"},
          m_folder.Path());
      if (WaitUntilListening(*m_spProcess, m_nPort)) return;
    }
    throw std::runtime_error("Exim did not start: " + ReadFile(m_folder / "spool" / "paniclog"));
  }

  std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(m_nPort); }
  std::filesystem::path CaFile() const { return m_folder / "ca.pem"; }

  // The messages delivered, once Exim has delivered everything it accepted (false after the limit).
  bool WaitUntilDelivered(std::vector<std::string>& messages,
                          std::chrono::seconds limit = std::chrono::seconds(60)) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!FileNames(m_folder / "spool" / "input").empty()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    messages.clear();
    const std::filesystem::path box = m_folder / "box" / "Maildir" / "new";
    for (const std::string& name : FileNames(box)) messages.push_back(ReadFile(box / name));
    return true;
  }

 private:
  void OpenSsl(const std::vector<std::string>& arguments) const {
    std::vector<std::string> arrAll{"/usr/bin/openssl"};
    arrAll.insert(arrAll.end(), arguments.begin(), arguments.end());
    CChildProcess openssl(arrAll, m_folder.Path(), {}, m_folder.Path());
    if (openssl.Wait() != 0) throw std::runtime_error("openssl failed: " + openssl.Stderr());
  }

  void MakeCertificates(const std::string& names) const {
    const std::vector<std::string> arrKey{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    std::vector<std::string> arrCa{"req", "-x509", "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
                                   "-subj", "/CN=Solvane test CA"};
    arrCa.insert(arrCa.begin() + 2, arrKey.begin(), arrKey.end());
    OpenSsl(arrCa);
    std::vector<std::string> arrRequest{"req", "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"};
    arrRequest.insert(arrRequest.begin() + 1, arrKey.begin(), arrKey.end());
    OpenSsl(arrRequest);
    WriteFile(m_folder / "server.ext", "subjectAltName=" + names + "\n");
    OpenSsl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
             "server.pem", "-days", "2", "-extfile", "server.ext"});
  }

  CTempFolder m_folder;
  int m_nPort = 0;
  std::unique_ptr<CChildProcess> m_spProcess;  // killed and waited for when the server goes
};

}  // namespace solvane::cli::testing

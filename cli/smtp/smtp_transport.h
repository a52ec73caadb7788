#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/mime/eml_message.h"
#include "host/status.h"
#include "sim/outlook/snapshots.h"

namespace solvane::cli {

// Whether the connection to the server is to use TLS. By default it is required when a login is to be
// made and taken whenever the server offers it otherwise; off is only for a server on loopback.
enum class ESmtpTls { kDefault, kRequired, kTry, kOff };

// How to reach the SMTP server. The password comes from a command, the environment or the terminal,
// never from the command line, and appears in no message.
struct SSmtpSettings {
  std::string Url;  // smtp://host[:port] (STARTTLS) or smtps://host[:port] (TLS from the start)
  std::string User;
  std::string Password;
  // For a test server on loopback only: no TLS is asked for and no certificate is checked.
  bool Insecure = false;
  std::chrono::seconds ReplyTimeout{60};  // for each reply of the server; connecting has 20 s
  std::chrono::seconds RetryWait{10};     // before the second try of a copy the server deferred; 3 times that before the third
  // PEM certificates trusted for the server's certificate besides the system's; empty for none.
  std::filesystem::path CaFile;
  // Run through /bin/sh for the password (the first line it prints); empty for none.
  std::string PasswordCommand;
  ESmtpTls Tls = ESmtpTls::kDefault;
};

// The server cannot be used at all: it cannot be reached, TLS fails, or the login is refused or cannot
// be made. One line saying why; nothing has been sent.
class CCannotSend : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The row text of a copy whose data was sent in full but whose acceptance was never heard.
inline constexpr std::string_view kUncertainReason = "no reply after the message was sent; it may have been delivered";

// libcurl's process-wide state: initialised once when the first scope opens, cleaned up with the last.
class CCurlScope {
 public:
  CCurlScope();
  ~CCurlScope();
  CCurlScope(const CCurlScope&) = delete;
  CCurlScope& operator=(const CCurlScope&) = delete;
};

// Submits each sent message over one SMTP connection, reused from message to message, with only the
// people the message reaches as envelope recipients, and never sends a message twice: once its data has
// been handed over in full, it is not sent again whatever follows. Before that, what is safe is tried
// again, at most 3 tries within 2 minutes: after a 421 or a lost connection at once over a new
// connection, after any other 4xx following a back-off. A 5xx is final, and so is a reply timeout. A
// refusal about the sender (530, a refused login, a 5xx to MAIL FROM) is final and tells the run to stop. When
// the connection cannot be made again, every later message fails at once without another try. Each
// failure is reported once, in one line with the server's own reply, and its reason kept for the row.
class CSmtpTransport {
 public:
  // Checks the settings: throws CBadInput for a URL that is not smtp:// or smtps://, holds credentials,
  // or asks for --smtp-insecure or no TLS away from loopback, for a login that could go in clear, for a
  // CA file without a certificate, and for a message without a sender address.
  CSmtpTransport(SSmtpSettings settings, SSenderHeaders sender, std::function<void(const std::string&)> reportError);
  ~CSmtpTransport();
  CSmtpTransport(const CSmtpTransport&) = delete;
  CSmtpTransport& operator=(const CSmtpTransport&) = delete;

  // Connects, greets the server (and logs in), so that a server that is down, fails TLS, refuses the
  // login or offers none to a given user is found before anything is sent. Throws CCannotSend with the
  // server's or the connection's reason.
  void Connect();

  host::Status Submit(const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>& people);
  CEmlWriter& Writer() { return m_writer; }

  // Why the message last submitted failed ("451 4.7.1 Try again later"), once; empty when it did not.
  // bMayBeDelivered: its data was sent in full and no reply came, so the server may have delivered it.
  // bStopsRun: the refusal is about the sender, not the person (a login is needed, the login was
  // refused, the sender address was refused), so every later copy would meet it too: the run stops.
  struct SFailure {
    std::string strReason;
    bool bMayBeDelivered = false;
    bool bStopsRun = false;
  };
  SFailure TakeFailure();
  // Told about once a second, while a reply has been awaited for more than a second or a retry waits,
  // what the transport waits for and how long it has waited ("the server's reply to DATA: 12 s of 60").
  void SetWaitingSink(std::function<void(const std::string&)> sink);

 private:
  struct SCurl;
  enum class EOutcome { kSent, kRetryNow, kRetryLater, kFinal, kSender, kLost };

  EOutcome Attempt(const std::string& strMessage, std::string& strReason);
  bool WaitBeforeRetry(std::chrono::seconds wait);
  void Fail(const std::string& strReason, const std::string& strLine);
  std::string SenderRefusal(const std::string& strReason) const;
  std::string TlsHint() const;

  std::unique_ptr<SCurl> m_pCurl;
  SSmtpSettings m_settings;
  CEmlWriter m_writer;
  std::string m_strMessage;  // the message being submitted, reused from copy to copy
  std::function<void(const std::string&)> m_fnReportError;
  SFailure m_failure;  // of the message last submitted, when it failed and its row is still to come
  bool m_bLost = false;
};

}  // namespace solvane::cli

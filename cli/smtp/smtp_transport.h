#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/store/eml_message.h"
#include "host/status.h"
#include "sim/outlook_snapshots.h"

namespace solvane::cli {

// How to reach the SMTP server. The password comes from the environment, never from the command line,
// and appears in no message.
struct SSmtpSettings {
  std::string Url;  // smtp://host[:port] (STARTTLS) or smtps://host[:port] (TLS from the start)
  std::string User;
  std::string Password;
  // For a test server on loopback only: no TLS is asked for and no certificate is checked.
  bool Insecure = false;
  // PEM certificates trusted for the server's certificate besides the system's; empty for none.
  std::filesystem::path CaFile;
};

// The server cannot be used at all: it cannot be reached, TLS fails, or the login is refused or cannot
// be made. One line saying why; nothing has been sent.
class CCannotSend : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// libcurl's process-wide state: initialised once when the first scope opens, cleaned up with the last.
class CCurlScope {
 public:
  CCurlScope();
  ~CCurlScope();
  CCurlScope(const CCurlScope&) = delete;
  CCurlScope& operator=(const CCurlScope&) = delete;
};

// Submits each sent message over one SMTP connection, reused from message to message, with only the
// people the message reaches as envelope recipients. A refusal by the server (a 4xx or 5xx reply) fails
// that message alone; a connection that is lost is made again once, and when that fails too, every
// later message fails at once without another try. Each failure is reported once, in one line.
class CSmtpTransport {
 public:
  // Checks the settings: throws CBadInput for a URL that is not smtp:// or smtps://, holds credentials,
  // or asks for --smtp-insecure away from loopback, for a CA file without a certificate, and for a
  // message without a sender address.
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

 private:
  struct SCurl;

  std::unique_ptr<SCurl> m_spCurl;
  SSmtpSettings m_settings;
  CEmlWriter m_writer;
  std::string m_strMessage;  // the message being submitted, reused from copy to copy
  std::function<void(const std::string&)> m_fnReportError;
  bool m_bLost = false;
};

}  // namespace solvane::cli

#include "cli/smtp/smtp_transport.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "cli/mime/header_text.h"
#include "cli/terminal/interrupt.h"
#include "cli/files/atomic_file.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

struct SCurlUrlFree {
  void operator()(CURLU* p) const { curl_url_cleanup(p); }
};
struct SCurlStringFree {
  void operator()(char* p) const { curl_free(p); }
};
struct SCurlListFree {
  void operator()(curl_slist* p) const { curl_slist_free_all(p); }
};

std::string UrlPart(CURLU* pUrl, CURLUPart part) {
  char* psz = nullptr;
  if (curl_url_get(pUrl, part, &psz, 0) != CURLUE_OK) return {};
  const std::unique_ptr<char, SCurlStringFree> owner(psz);
  return psz;
}

bool IsLoopback(std::string host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  return host == "localhost" || host == "::1" || host.starts_with("127.");
}

// What the server says back to a command is only its reply; nothing is to be kept of it.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

bool IsRefusal(long nReply) { return nReply >= 400 && nReply <= 599; }

// "220 mail.example.org ESMTP", "250-SIZE": three digits, then a space, a dash or the end.
bool IsReplyLine(std::string_view line) {
  if (line.size() < 3 || !std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  return line.size() == 3 || line[3] == ' ' || line[3] == '-';
}

constexpr int kMostTries = 3;
constexpr std::chrono::minutes kTriesWithin{2};
// The certificates a server's certificate may chain to: the system's bundle (libcurl's default file)
// and those of `caFile`. libcurl's CA file would replace the bundle, so both go in as one blob; the
// system's certificate folder, where libcurl has one, is searched as before.
std::string TrustedCertificates(CURL* pCurl, const std::filesystem::path& caFile) {
  std::string strOwn;
  try {
    strOwn = ReadWholeFile(caFile);
  } catch (const CStoreError& error) {
    throw CBadInput(std::string("--smtp-ca: ") + error.what());
  }
  if (strOwn.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
    throw CBadInput("--smtp-ca " + caFile.string() + ": holds no PEM certificate");
  }
  char* pszSystem = nullptr;
  curl_easy_getinfo(pCurl, CURLINFO_CAINFO, &pszSystem);
  std::string strAll;
  if (pszSystem) {
    try {
      strAll = ReadWholeFile(pszSystem) + "\n";
    } catch (const CStoreError&) {
      // No system bundle: only the given certificates and the system's folder count.
    }
  }
  return strAll + strOwn;
}


}  // namespace

CCurlScope::CCurlScope() { curl_global_init(CURL_GLOBAL_DEFAULT); }
CCurlScope::~CCurlScope() { curl_global_cleanup(); }

struct CSmtpTransport::SCurl {
  CURL* pHandle = curl_easy_init();
  char szError[CURL_ERROR_SIZE] = {};
  std::string_view remaining;  // of the message being uploaded
  bool bHandedOver = false;    // the whole message went to libcurl, which ends it with "."
  std::string strCommand;      // the verb of the last command sent ("MAIL", "RCPT", "DATA")
  bool bLoginSent = false;     // a login command went out in the session
  std::optional<std::chrono::steady_clock::time_point> quitSent;  // while the QUIT's reply is awaited
  std::chrono::steady_clock::time_point commandSent;  // of the last command, whose reply is awaited
  std::chrono::steady_clock::time_point waitShown;    // when the waiting sink was told last
  std::chrono::seconds replyTimeout{60};
  std::function<void(const std::string&)> fnWaiting;
  std::string strRefusal;      // the last line of the server's last 4xx or 5xx reply, as it said it
  std::string strForeign;      // a first line that is no SMTP reply: another kind of server answered

  ~SCurl() { curl_easy_cleanup(pHandle); }

  static size_t Read(char* buffer, size_t size, size_t count, void* pUser) {
    auto& curl = *static_cast<SCurl*>(pUser);
    const std::size_t nTaken = std::min(size * count, curl.remaining.size());
    std::memcpy(buffer, curl.remaining.data(), nTaken);
    curl.remaining.remove_prefix(nTaken);
    if (nTaken == 0) curl.bHandedOver = true;
    return nTaken;
  }

  // The commands and replies as libcurl sees them; only a command's verb is kept, never its argument
  // (AUTH carries the login).
  static int Debug(CURL*, curl_infotype type, char* data, size_t size, void* pUser) {
    auto& curl = *static_cast<SCurl*>(pUser);
    std::string_view line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (type == CURLINFO_HEADER_OUT) {
      const std::string_view verb = line.substr(0, line.find_first_of(" :"));
      curl.commandSent = std::chrono::steady_clock::now();
      curl.quitSent.reset();
      if (verb == "QUIT") curl.quitSent = std::chrono::steady_clock::now();
      else curl.strCommand.assign(verb);
      // libcurl skips the login without a word when the server offers no AUTH: this tells it was made.
      if (verb == "AUTH") curl.bLoginSent = true;
    } else if (type == CURLINFO_HEADER_IN && curl.strCommand.empty() && !IsReplyLine(line)) {
      curl.strForeign.assign(line.substr(0, 80));  // libcurl would wait for an SMTP reply that never comes
    } else if (type == CURLINFO_HEADER_IN && (line.starts_with('4') || line.starts_with('5')) &&
               (line.size() == 3 || (line.size() > 3 && line[3] == ' '))) {
      curl.strRefusal.assign(line);  // a reply's last line ("451-" lines go before it); QUIT's 221 follows it
    }
    return 0;
  }

  // libcurl ends a connection with QUIT and waits for its reply as for any other, a whole reply timeout
  // more after a server that has gone silent. Nothing depends on that reply: it gets a second.
  static int Progress(void* pUser, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& curl = *static_cast<SCurl*>(pUser);
    if (!curl.strForeign.empty()) return 1;
    const auto now = std::chrono::steady_clock::now();
    if (!curl.quitSent) {
      curl.ShowWaiting(now);
      return 0;
    }
    if (now - *curl.quitSent < std::chrono::seconds(1)) return 0;
    curl.quitSent.reset();
    return 1;
  }

  // A reply awaited for more than a second, once a second, to the waiting sink.
  void ShowWaiting(std::chrono::steady_clock::time_point now) {
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(now - commandSent);
    if (!fnWaiting || waited < std::chrono::seconds(1) || now - waitShown < std::chrono::seconds(1)) return;
    waitShown = now;
    const std::string strFor = bHandedOver ? "the end of the message"
                               : strCommand.empty() ? "the greeting" : strCommand;
    fnWaiting("waiting for the server's reply to " + strFor + ": " + std::to_string(waited.count()) + " s of " +
              std::to_string(replyTimeout.count()));
  }

  // Shuts the connection libcurl would use next, so that it finds it dead and makes a new one. A
  // connection that failed may look alive, a silent one reused would cost another reply timeout.
  void Shut() const {
    curl_socket_t socket = CURL_SOCKET_BAD;
    if (curl_easy_getinfo(pHandle, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD) {
      ::shutdown(socket, SHUT_RDWR);
    }
  }

  // The outcome of one transfer: the server's last reply code and, on failure, the reason.
  struct SResult {
    CURLcode code;
    long nReply;
    std::string strReason;
  };

  SResult Perform(std::string_view message = {}) {
    szError[0] = '\0';
    commandSent = std::chrono::steady_clock::now();
    remaining = message;
    bHandedOver = false;
    strCommand.clear();
    strRefusal.clear();
    strForeign.clear();
    const CURLcode code = curl_easy_perform(pHandle);
    long nReply = 0;
    curl_easy_getinfo(pHandle, CURLINFO_RESPONSE_CODE, &nReply);
    std::string strReason = szError[0] ? szError : curl_easy_strerror(code);
    if (!strForeign.empty()) {
      char* pszIp = nullptr;
      long nPort = 0;
      curl_easy_getinfo(pHandle, CURLINFO_PRIMARY_IP, &pszIp);
      curl_easy_getinfo(pHandle, CURLINFO_PRIMARY_PORT, &nPort);
      strReason = "the server at " + std::string(pszIp ? pszIp : "?") + ":" + std::to_string(nPort) + " answered '" +
                  strForeign + "': not an SMTP server";
    }
    // A refusal is said in the server's words, with libcurl's only when the server's are missing.
    if (IsRefusal(nReply)) {
      if (strRefusal.starts_with(std::to_string(nReply))) strReason = strRefusal;
      else strReason = std::to_string(nReply) + " " + strReason;
    }
    return {code, nReply, std::move(strReason)};
  }
};

CSmtpTransport::CSmtpTransport(SSmtpSettings settings, SSenderHeaders sender,
                               std::function<void(const std::string&)> reportError)
    : m_pCurl(std::make_unique<SCurl>()),
      m_settings(std::move(settings)),
      m_writer(std::move(sender)),
      m_fnReportError(std::move(reportError)) {
  const std::unique_ptr<CURLU, SCurlUrlFree> spUrl(curl_url());
  if (m_settings.Url.find("://") == std::string::npos) {
    const bool bTlsPort = m_settings.Url.ends_with(":465");
    throw CBadInput("--smtp " + m_settings.Url + ": not a URL; give " + (bTlsPort ? "smtps://" : "smtp://") +
                    m_settings.Url + (bTlsPort ? " (TLS from the start)" : " (STARTTLS)"));
  }
  if (curl_url_set(spUrl.get(), CURLUPART_URL, m_settings.Url.c_str(), 0) != CURLUE_OK) {
    throw CBadInput("--smtp " + m_settings.Url + ": not a URL");
  }
  const std::string strScheme = UrlPart(spUrl.get(), CURLUPART_SCHEME);
  if (strScheme != "smtp" && strScheme != "smtps") {
    throw CBadInput("--smtp " + m_settings.Url + ": the URL must start with smtp:// or smtps://");
  }
  if (!UrlPart(spUrl.get(), CURLUPART_USER).empty() || !UrlPart(spUrl.get(), CURLUPART_PASSWORD).empty()) {
    throw CBadInput("--smtp: the URL holds credentials; give the user with --smtp-user and the password in "
                    "SOLVANE_SMTP_PASSWORD");
  }
  const bool bLoopback = IsLoopback(UrlPart(spUrl.get(), CURLUPART_HOST));
  if (m_settings.Insecure && !bLoopback) {
    throw CBadInput("--smtp-insecure is only for a server on loopback (127.0.0.1, ::1, localhost)");
  }
  // A login never crosses the wire in clear away from loopback; without one, TLS is used whenever the
  // server offers it.
  const bool bLogin = !m_settings.User.empty() || !m_settings.Password.empty();
  ESmtpTls tls = m_settings.Tls;
  if (tls == ESmtpTls::kDefault) tls = m_settings.Insecure ? ESmtpTls::kOff : bLogin ? ESmtpTls::kRequired : ESmtpTls::kTry;
  if (m_settings.Tls == ESmtpTls::kOff && strScheme == "smtps") {
    throw CBadInput("--smtp-tls off goes with smtp://; smtps:// is TLS from the start");
  }
  if (tls == ESmtpTls::kOff && !bLoopback) {
    throw CBadInput("--smtp-tls off is only for a server on loopback (127.0.0.1, ::1, localhost)");
  }
  if (tls == ESmtpTls::kTry && bLogin && !bLoopback) {
    throw CBadInput("--smtp-tls try would let the login go in clear; a login needs --smtp-tls required");
  }
  if (m_writer.Sender().EnvelopeFrom.empty()) throw CBadInput("the message has no From address, which SMTP needs as sender");
  if (!m_pCurl->pHandle) throw CBadInput("libcurl could not be started");

  CURL* pCurl = m_pCurl->pHandle;
  curl_easy_setopt(pCurl, CURLOPT_URL, m_settings.Url.c_str());
  curl_easy_setopt(pCurl, CURLOPT_ERRORBUFFER, m_pCurl->szError);
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(pCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_settings.ReplyTimeout.count()));
  m_pCurl->replyTimeout = m_settings.ReplyTimeout;
  // A server that stops taking the message's data is given as long as one that stops replying.
  curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(pCurl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(m_settings.ReplyTimeout.count()));
  curl_easy_setopt(pCurl, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(pCurl, CURLOPT_DEBUGFUNCTION, &SCurl::Debug);
  curl_easy_setopt(pCurl, CURLOPT_DEBUGDATA, m_pCurl.get());
  curl_easy_setopt(pCurl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(pCurl, CURLOPT_XFERINFOFUNCTION, &SCurl::Progress);
  curl_easy_setopt(pCurl, CURLOPT_XFERINFODATA, m_pCurl.get());
  curl_easy_setopt(pCurl, CURLOPT_READFUNCTION, &SCurl::Read);
  curl_easy_setopt(pCurl, CURLOPT_READDATA, m_pCurl.get());
  if (!m_settings.User.empty()) {
    curl_easy_setopt(pCurl, CURLOPT_USERNAME, m_settings.User.c_str());
    curl_easy_setopt(pCurl, CURLOPT_PASSWORD, m_settings.Password.c_str());
  }
  curl_easy_setopt(pCurl, CURLOPT_USE_SSL,
                   static_cast<long>(tls == ESmtpTls::kOff   ? CURLUSESSL_NONE
                                     : tls == ESmtpTls::kTry ? CURLUSESSL_TRY
                                                             : CURLUSESSL_ALL));
  if (m_settings.Insecure) {
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 0L);
  } else {
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_settings.CaFile.empty()) {
      std::string strTrusted = TrustedCertificates(pCurl, m_settings.CaFile);
      curl_blob blob{strTrusted.data(), strTrusted.size(), CURL_BLOB_COPY};
      curl_easy_setopt(pCurl, CURLOPT_CAINFO_BLOB, &blob);
    }
  }
}

CSmtpTransport::~CSmtpTransport() = default;

void CSmtpTransport::Connect() {
  CURL* pCurl = m_pCurl->pHandle;
  curl_easy_setopt(pCurl, CURLOPT_CUSTOMREQUEST, "NOOP");
  m_pCurl->bLoginSent = false;
  const SCurl::SResult result = m_pCurl->Perform();
  const bool bLoggedIn = m_pCurl->bLoginSent;
  curl_easy_setopt(pCurl, CURLOPT_CUSTOMREQUEST, nullptr);
  if (result.code == CURLE_LOGIN_DENIED) throw CCannotSend(m_settings.Url + ": " + SenderRefusal(result.strReason));
  if (result.code != CURLE_OK) {
    throw CCannotSend(m_settings.Url + ": cannot start a session: " + result.strReason +
                      (result.code == CURLE_SSL_CONNECT_ERROR ? TlsHint() : std::string()));
  }
  if (!m_settings.User.empty() && !bLoggedIn) {
    throw CCannotSend(m_settings.Url + ": the server offers no login (AUTH)" +
                      (m_settings.Insecure ? std::string() : std::string(" over TLS")) +
                      ", so --smtp-user cannot log in; nothing was sent");
  }
}

host::Status CSmtpTransport::Submit(const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>& people) {
  if (m_bLost) {
    Fail("not sent: the connection to the server was lost", {});
    return host::status::Fail;
  }
  const std::string strTo = people.empty() ? std::string("nobody") : text::ToUtf8(people.front().Address);
  // An entry such as "a@x.org> NOTIFY=SUCCESS" would add to the command; the server never sees it.
  curl_slist* pRecipients = nullptr;
  bool bPlain = true;
  for (const sim::SRecipientInfo& person : people) {
    const std::string strAddress = text::ToUtf8(person.Address);
    bPlain = bPlain && IsPlainAddress(strAddress);
    pRecipients = curl_slist_append(pRecipients, ("<" + strAddress + ">").c_str());
  }
  const std::unique_ptr<curl_slist, SCurlListFree> spRecipients(pRecipients);
  if (!bPlain) {
    Fail("not an e-mail address", strTo + ": not an e-mail address; not sent");
    return host::status::Fail;
  }
  m_writer.WriteInto(m_strMessage, mail, EBccHeader::kDrop);
  const std::string strFrom = "<" + m_writer.Sender().EnvelopeFrom + ">";

  CURL* pCurl = m_pCurl->pHandle;
  curl_easy_setopt(pCurl, CURLOPT_MAIL_FROM, strFrom.c_str());
  curl_easy_setopt(pCurl, CURLOPT_MAIL_RCPT, pRecipients);
  curl_easy_setopt(pCurl, CURLOPT_UPLOAD, 1L);

  const auto deadline = std::chrono::steady_clock::now() + kTriesWithin;
  std::chrono::seconds wait = m_settings.RetryWait;
  std::string strReason;
  EOutcome outcome = EOutcome::kFinal;
  for (int nTry = 1; nTry <= kMostTries; ++nTry) {
    outcome = Attempt(m_strMessage, strReason);
    if (outcome == EOutcome::kSent || outcome == EOutcome::kFinal || outcome == EOutcome::kSender) break;
    const auto pause = outcome == EOutcome::kRetryLater ? wait : std::chrono::seconds(0);
    if (nTry == kMostTries || std::chrono::steady_clock::now() + pause >= deadline) break;
    if (!WaitBeforeRetry(pause)) {
      strReason += "; stopped before trying again";
      break;
    }
    if (outcome == EOutcome::kRetryLater) wait *= 3;
  }
  curl_easy_setopt(pCurl, CURLOPT_MAIL_RCPT, nullptr);
  curl_easy_setopt(pCurl, CURLOPT_UPLOAD, 0L);
  if (outcome == EOutcome::kSent) return host::status::Ok;

  if (outcome == EOutcome::kSender) {
    Fail(strReason, SenderRefusal(strReason) + "; the run stops, and no further copy is sent");
    m_failure.bStopsRun = true;
  } else if (outcome == EOutcome::kLost) {
    m_bLost = true;
    Fail(strReason,
         "lost the connection, and making it again failed: " + strReason + "; no further copy is sent");
  } else if (strReason == kUncertainReason) {
    Fail(strReason, strTo + ": " + strReason);
  } else {
    Fail(strReason, "refused the message to " + strTo + ": " + strReason);
  }
  return host::status::Fail;
}

CSmtpTransport::EOutcome CSmtpTransport::Attempt(const std::string& strMessage, std::string& strReason) {
  SCurl::SResult result = m_pCurl->Perform(strMessage);
  if (result.code == CURLE_OK) return EOutcome::kSent;
  strReason = std::move(result.strReason);
  const std::string& strCommand = m_pCurl->strCommand;
  if (result.nReply == 421) {
    m_pCurl->Shut();  // the server closes this connection
    return EOutcome::kRetryNow;
  }
  // What is refused about the sender would be refused for every copy to come.
  if (result.nReply == 530 || result.code == CURLE_LOGIN_DENIED || (strCommand == "AUTH" && result.nReply >= 500) ||
      (strCommand == "MAIL" && result.nReply >= 500)) {
    return EOutcome::kSender;
  }
  if (IsRefusal(result.nReply)) return result.nReply < 500 ? EOutcome::kRetryLater : EOutcome::kFinal;
  // No verdict was heard. Once the message went out in full it may have been delivered, and it is never
  // sent again; before that, nothing was delivered. The connection is not used again either way.
  m_pCurl->Shut();
  if (m_pCurl->bHandedOver) {
    strReason = kUncertainReason;
    return EOutcome::kFinal;
  }
  if (result.code == CURLE_OPERATION_TIMEDOUT) {
    strReason = "no reply within " + std::to_string(m_settings.ReplyTimeout.count()) + " s" +
                (strCommand.empty() ? std::string(" to the greeting") : " to " + strCommand);
    return EOutcome::kFinal;
  }
  // libcurl's words help only where no command was made: its reason for a lost one is a socket's.
  strReason = strCommand.empty() ? "cannot connect: " + strReason : "the connection was lost after " + strCommand;
  return EOutcome::kLost;
}

// A Ctrl-C during the wait ends it at once, and leaves the press for the send window to stop the run.
bool CSmtpTransport::WaitBeforeRetry(std::chrono::seconds wait) {
  const auto until = std::chrono::steady_clock::now() + wait;
  auto shown = std::chrono::steady_clock::time_point{};
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
    if (CInterruptScope::Pressed()) return false;
    if (m_pCurl->fnWaiting && now - shown >= std::chrono::seconds(1)) {
      shown = now;
      const auto left = std::chrono::duration_cast<std::chrono::seconds>(until - now) + std::chrono::seconds(1);
      m_pCurl->fnWaiting("the server deferred the copy: trying again in " + std::to_string(left.count()) + " s");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return !CInterruptScope::Pressed();
}

void CSmtpTransport::SetWaitingSink(std::function<void(const std::string&)> sink) { m_pCurl->fnWaiting = std::move(sink); }

void CSmtpTransport::Fail(const std::string& strReason, const std::string& strLine) {
  m_failure = {strReason, strReason == kUncertainReason};
  if (!strLine.empty()) m_fnReportError(m_settings.Url + ": " + strLine);
}

// TLS from the start failed: if the port speaks plain SMTP (asked without a login, which never goes in
// clear), the URL wants smtp://, where STARTTLS turns TLS on.
std::string CSmtpTransport::TlsHint() const {
  if (!m_settings.Url.starts_with("smtps://")) return {};
  const std::string strPlain = "smtp://" + m_settings.Url.substr(8);
  CURL* pProbe = curl_easy_init();
  if (!pProbe) return {};
  curl_easy_setopt(pProbe, CURLOPT_URL, strPlain.c_str());
  curl_easy_setopt(pProbe, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pProbe, CURLOPT_CUSTOMREQUEST, "NOOP");
  curl_easy_setopt(pProbe, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(pProbe, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
  curl_easy_setopt(pProbe, CURLOPT_CONNECTTIMEOUT, 5L);
  curl_easy_setopt(pProbe, CURLOPT_SERVER_RESPONSE_TIMEOUT, 5L);
  const bool bPlain = curl_easy_perform(pProbe) == CURLE_OK;
  curl_easy_cleanup(pProbe);
  return bPlain ? "; the server speaks plain SMTP on this port: use " + strPlain + " (STARTTLS)" : std::string();
}

// The refusal in the server's words, and what to do about it.
std::string CSmtpTransport::SenderRefusal(const std::string& strReason) const {
  if (strReason.starts_with("530")) {
    return m_settings.User.empty() ? "the server needs a login: give --smtp-user (" + strReason + ")"
                                   : "the server wants a login again (" + strReason + "): check --smtp-user and the password";
  }
  if (m_pCurl->strCommand == "AUTH" || strReason.starts_with("535")) {
    return "the server refused the login (" + strReason + "): check --smtp-user and the password";
  }
  return "the server refused the sender <" + m_writer.Sender().EnvelopeFrom + "> (" + strReason +
         "): check the message's From address, and that the login may send as it";
}

CSmtpTransport::SFailure CSmtpTransport::TakeFailure() { return std::exchange(m_failure, {}); }

}  // namespace solvane::cli

#include "cli/smtp/smtp_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "cli/store/atomic_file.h"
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

// The message being uploaded, read by libcurl in pieces.
struct SUpload {
  std::string_view remaining;

  static size_t Read(char* buffer, size_t size, size_t count, void* pUser) {
    auto& upload = *static_cast<SUpload*>(pUser);
    const std::size_t nTaken = std::min(size * count, upload.remaining.size());
    std::memcpy(buffer, upload.remaining.data(), nTaken);
    upload.remaining.remove_prefix(nTaken);
    return nTaken;
  }
};

// What the server says back to a command is only its reply; nothing is to be kept of it.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

bool IsRefusal(long nReply) { return nReply >= 400 && nReply <= 599; }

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

// Notes whether libcurl sent a login command in the session it logs; it skips the login without a
// word when the server offers no AUTH.
int NoteLogin(CURL*, curl_infotype type, char* pData, size_t nSize, void* pUser) {
  if (type == CURLINFO_HEADER_OUT && std::string_view(pData, nSize).starts_with("AUTH ")) {
    *static_cast<bool*>(pUser) = true;
  }
  return 0;
}

}  // namespace

CCurlScope::CCurlScope() { curl_global_init(CURL_GLOBAL_DEFAULT); }
CCurlScope::~CCurlScope() { curl_global_cleanup(); }

struct CSmtpTransport::SCurl {
  CURL* pHandle = curl_easy_init();
  char szError[CURL_ERROR_SIZE] = {};

  ~SCurl() { curl_easy_cleanup(pHandle); }

  // The outcome of one transfer: the server's last reply code and, on failure, the reason.
  struct SResult {
    CURLcode code;
    long nReply;
    std::string strReason;
  };

  SResult Perform() {
    szError[0] = '\0';
    const CURLcode code = curl_easy_perform(pHandle);
    long nReply = 0;
    curl_easy_getinfo(pHandle, CURLINFO_RESPONSE_CODE, &nReply);
    std::string strReason = szError[0] ? szError : curl_easy_strerror(code);
    return {code, nReply, std::move(strReason)};
  }
};

CSmtpTransport::CSmtpTransport(SSmtpSettings settings, SSenderHeaders sender,
                               std::function<void(const std::string&)> reportError)
    : m_spCurl(std::make_unique<SCurl>()),
      m_settings(std::move(settings)),
      m_writer(std::move(sender)),
      m_fnReportError(std::move(reportError)) {
  const std::unique_ptr<CURLU, SCurlUrlFree> spUrl(curl_url());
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
  if (m_settings.Insecure && !IsLoopback(UrlPart(spUrl.get(), CURLUPART_HOST))) {
    throw CBadInput("--smtp-insecure is only for a server on loopback (127.0.0.1, ::1, localhost)");
  }
  if (m_writer.Sender().EnvelopeFrom.empty()) throw CBadInput("the message has no From address, which SMTP needs as sender");
  if (!m_spCurl->pHandle) throw CBadInput("libcurl could not be started");

  CURL* pCurl = m_spCurl->pHandle;
  curl_easy_setopt(pCurl, CURLOPT_URL, m_settings.Url.c_str());
  curl_easy_setopt(pCurl, CURLOPT_ERRORBUFFER, m_spCurl->szError);
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &Discard);
  curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT, 20L);
  curl_easy_setopt(pCurl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
  if (!m_settings.User.empty()) {
    curl_easy_setopt(pCurl, CURLOPT_USERNAME, m_settings.User.c_str());
    curl_easy_setopt(pCurl, CURLOPT_PASSWORD, m_settings.Password.c_str());
  }
  if (m_settings.Insecure) {
    curl_easy_setopt(pCurl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_NONE));
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 0L);
  } else {
    // A login never crosses the wire in clear; without one, TLS is used whenever the server offers it.
    const bool bLogin = !m_settings.User.empty() || !m_settings.Password.empty();
    curl_easy_setopt(pCurl, CURLOPT_USE_SSL, static_cast<long>(bLogin ? CURLUSESSL_ALL : CURLUSESSL_TRY));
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
  CURL* pCurl = m_spCurl->pHandle;
  bool bLoggedIn = false;
  curl_easy_setopt(pCurl, CURLOPT_CUSTOMREQUEST, "NOOP");
  curl_easy_setopt(pCurl, CURLOPT_DEBUGFUNCTION, &NoteLogin);
  curl_easy_setopt(pCurl, CURLOPT_DEBUGDATA, &bLoggedIn);
  curl_easy_setopt(pCurl, CURLOPT_VERBOSE, 1L);
  const SCurl::SResult result = m_spCurl->Perform();
  curl_easy_setopt(pCurl, CURLOPT_VERBOSE, 0L);
  curl_easy_setopt(pCurl, CURLOPT_DEBUGFUNCTION, nullptr);
  curl_easy_setopt(pCurl, CURLOPT_CUSTOMREQUEST, nullptr);
  if (result.code != CURLE_OK) throw CCannotSend(m_settings.Url + ": cannot start a session: " + result.strReason);
  if (!m_settings.User.empty() && !bLoggedIn) {
    throw CCannotSend(m_settings.Url + ": the server offers no login (AUTH)" +
                      (m_settings.Insecure ? std::string() : std::string(" over TLS")) +
                      ", so --smtp-user cannot log in; nothing was sent");
  }
}

host::Status CSmtpTransport::Submit(const sim::SMailInfo& mail, const std::vector<sim::SRecipientInfo>& people) {
  if (m_bLost) return host::status::Fail;
  m_writer.WriteInto(m_strMessage, mail, EBccHeader::kDrop);
  const std::string& strMessage = m_strMessage;
  curl_slist* pRecipients = nullptr;
  for (const sim::SRecipientInfo& person : people) {
    pRecipients = curl_slist_append(pRecipients, ("<" + text::ToUtf8(person.Address) + ">").c_str());
  }
  const std::unique_ptr<curl_slist, SCurlListFree> spRecipients(pRecipients);
  const std::string strFrom = "<" + m_writer.Sender().EnvelopeFrom + ">";

  CURL* pCurl = m_spCurl->pHandle;
  curl_easy_setopt(pCurl, CURLOPT_MAIL_FROM, strFrom.c_str());
  curl_easy_setopt(pCurl, CURLOPT_MAIL_RCPT, pRecipients);
  curl_easy_setopt(pCurl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(pCurl, CURLOPT_READFUNCTION, &SUpload::Read);

  const auto attempt = [&] {
    SUpload upload{strMessage};
    curl_easy_setopt(pCurl, CURLOPT_READDATA, &upload);
    return m_spCurl->Perform();
  };
  SCurl::SResult result = attempt();
  if (result.code != CURLE_OK && !IsRefusal(result.nReply)) {
    // The connection was lost: make a new one, once.
    curl_easy_setopt(pCurl, CURLOPT_FRESH_CONNECT, 1L);
    result = attempt();
    curl_easy_setopt(pCurl, CURLOPT_FRESH_CONNECT, 0L);
  }
  curl_easy_setopt(pCurl, CURLOPT_MAIL_RCPT, nullptr);
  if (result.code == CURLE_OK) return host::status::Ok;

  const std::string strTo = people.empty() ? std::string("nobody") : text::ToUtf8(people.front().Address);
  if (IsRefusal(result.nReply)) {
    m_fnReportError(m_settings.Url + ": refused the message to " + strTo + ": " + result.strReason);
  } else {
    m_bLost = true;
    m_fnReportError(m_settings.Url + ": lost the connection, and making it again failed: " + result.strReason +
                    "; no further copy is sent");
  }
  return host::status::Fail;
}

}  // namespace solvane::cli

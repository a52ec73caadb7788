/*
 * Runs mail sends against real Exim daemons on loopback and judges them by exit status, error
 * lines and what lands in the Maildir. SendTo writes the message and an address file, then passes
 * both to the run with the server's URL. Delivered waits for Exim's spool to empty and reads the
 * recipients back. A server lives as long as the test's local variable, so its mailbox adds up
 * over several sends to it.
 */
#include <gtest/gtest.h>

#include <set>

#include "exim_server.h"
#include "solvane_run.h"

namespace solvane::cli::testing {
namespace {

constexpr std::string_view kMessage =
    "From: Tessa Marsh <tessa@example.org>\r\n"
    "Subject: News for <%RECIPIENT_FIRST_NAME%>\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "\r\n"
    "Dear <%RECIPIENT_FULL_NAME%>, the news.\r\n";

// Runs through Debian's Exim, as a real mail server answers: STARTTLS, AUTH over TLS only, its limits.
class EximSendTest : public SolvaneRunTest {
 protected:
  // Sends to person1@example.test ... personN@example.test, read from an address file.
  SRunResult SendTo(const CEximServer& server, int nPeople, const std::vector<std::string>& arguments,
                    const std::string& strPassword = CEximServer::kPassword) {
    std::string strPeople;
    // Numbering starts at 1 with one address a line: nPeople = 3 gives person1 to person3.
    for (int n = 1; n <= nPeople; ++n) strPeople += "person" + std::to_string(n) + "@example.test\n";
    std::vector<std::string> arrAll{Write("news.eml", kMessage).string(), "--yes", "--to-file",
                                    Write("people.txt", strPeople).string(), "--smtp", server.Url()};
    arrAll.insert(arrAll.end(), arguments.begin(), arguments.end());
    return Send(arrAll, {"SOLVANE_SMTP_PASSWORD=" + strPassword});
  }

  // The envelope recipient of each delivered message.
  static std::vector<std::string> Delivered(const CEximServer& server) {
    std::vector<std::string> arrMessages;
    // EXPECT, since ASSERT needs a function that returns void. On a time-out the list stays empty,
    // so the caller gets no recipients on top of this failure.
    EXPECT_TRUE(server.WaitUntilDelivered(arrMessages));
    std::vector<std::string> arrRecipients;
    for (const std::string& strMessage : arrMessages) {
      const std::size_t nStart = strMessage.find("Envelope-to: ");
      if (nStart == std::string::npos) continue;
      const std::size_t nValue = nStart + std::string_view("Envelope-to: ").size();
      arrRecipients.push_back(strMessage.substr(nValue, strMessage.find('\n', nValue) - nValue));
    }
    return arrRecipients;
  }
};

// At 1,000 messages a connection, 2,500 copies need at least three connections, so the run has to
// reconnect without losing or repeating a copy.
TEST_F(EximSendTest, EachOfManyPeopleGetsTheirOwnCopyOnceAcrossEximsLimitPerConnection) {
  const CEximServer server;
  constexpr int kPeople = 2500;  // Exim takes 1,000 messages per connection
  const SRunResult result =
      SendTo(server, kPeople, {"--smtp-ca", server.CaFile().string(), "--smtp-user", CEximServer::kUser});
  // Only the lines that are not successes go into the failure message, which 2,500 good rows would
  // otherwise bury.
  std::string strFailures;
  for (const std::string& strLine : Lines(result.strErr)) {
    if (!strLine.starts_with("SUCCEEDED")) strFailures += strLine + "\n";
  }
  EXPECT_EQ(result.nStatus, 0) << strFailures;
  const std::vector<std::string> arrRecipients = Delivered(server);
  const std::set<std::string> setRecipients(arrRecipients.begin(), arrRecipients.end());
  EXPECT_EQ(arrRecipients.size(), static_cast<std::size_t>(kPeople));
  EXPECT_EQ(setRecipients.size(), arrRecipients.size());  // none twice
  EXPECT_TRUE(setRecipients.contains("person1@example.test"));
  EXPECT_TRUE(setRecipients.contains("person2500@example.test"));
}

// Each way the server cannot be used ends the run before anything is sent, with one line and exit 3.
TEST_F(EximSendTest, AServerThatCannotBeTrustedOrLoggedIntoGetsNothing) {
  const CEximServer server;
  const CEximServer otherName("DNS:mail.example.test");
  const std::string strCa = server.CaFile().string();
  // In order: no authority given, a certificate for another name, a wrong password, and a server
  // that offers AUTH over TLS only. The servers are held by reference, as a CEximServer owns its
  // process and cannot be copied.
  const struct {
    const CEximServer& server;
    std::vector<std::string> arrArguments;
    std::string strPassword;
    std::string strError;
  } cases[] = {
      {server, {"--smtp-user", CEximServer::kUser}, CEximServer::kPassword, "SSL certificate problem"},
      {otherName, {"--smtp-ca", otherName.CaFile().string(), "--smtp-user", CEximServer::kUser},
       CEximServer::kPassword, "no alternative certificate subject name matches"},
      {server, {"--smtp-ca", strCa, "--smtp-user", CEximServer::kUser}, "wrong", "535 Incorrect authentication data"},
      {server, {"--smtp-insecure", "--smtp-user", CEximServer::kUser}, CEximServer::kPassword,
       "the server offers no login (AUTH)"},
  };
  for (const auto& testCase : cases) {
    const SRunResult result = SendTo(testCase.server, 3, testCase.arrArguments, testCase.strPassword);
    EXPECT_EQ(result.nStatus, 3) << testCase.strError << "\n" << result.strErr;
    EXPECT_TRUE(Contains(result.strErr, testCase.strError)) << result.strErr;
    EXPECT_EQ(Lines(result.strErr).size(), 1u) << result.strErr;
    EXPECT_FALSE(std::filesystem::exists(Store()));
  }
  EXPECT_TRUE(Delivered(server).empty());
  EXPECT_TRUE(Delivered(otherName).empty());

  // The same server, trusted and logged into, takes the copies.
  const SRunResult sent = SendTo(server, 3, {"--smtp-ca", strCa, "--smtp-user", CEximServer::kUser});
  EXPECT_EQ(sent.nStatus, 0) << sent.strErr;
  // The mailbox was empty before this send, so exactly three shows that delivery works and that
  // the refused runs left nothing behind.
  EXPECT_EQ(Delivered(server).size(), 3u);
}

}  // namespace
}  // namespace solvane::cli::testing

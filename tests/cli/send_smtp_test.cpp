/*
 * Runs the solvane command line against a local SMTP test server and checks three things against
 * each other: the exit status and messages, the mail the server took, and the journal and store
 * left on disk. The tests share one three-person message and a fixture whose helper puts the usual
 * arguments in front. Scripted server faults (a refused recipient, dropped connections), kills and
 * bad arguments then show who gets a copy and who doesn't. Within these tests, status 1 goes with
 * runs that left somebody without a confirmed copy, 2 with arguments refused up front and 3 with a
 * session that could not start.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <map>
#include <random>
#include <set>

#include "cli/app/journal_format.h"
#include "smtp_server.h"
#include "solvane_run.h"
#include "text/utf8.h"

namespace solvane::cli::testing {
namespace {

// Three people, spread over To and Bcc, so that the Bcc person must get a personal copy as well.
// The tests rely on the order Ann, Bo, Cy. The placeholder in the HTML has its angle brackets
// escaped while the one in the subject has not, and the accented letter is given as UTF-8 bytes.
constexpr std::string_view kMessage =
    "From: Tessa Marsh <tessa@example.org>\r\n"
    "To: Ann Lee <ann@example.com>, Bo Chen <bo@example.com>\r\n"
    "Bcc: Cy Diaz <cy@example.com>\r\n"
    "Subject: News for <%RECIPIENT_FIRST_NAME%>\r\n"
    "Content-Type: text/html; charset=utf-8\r\n"
    "\r\n"
    "<html><body><p>Dear &lt;%RECIPIENT_FULL_NAME%&gt;, caf\xC3\xA9 news.</p></body></html>\r\n";

class SmtpSendTest : public SolvaneRunTest {
 protected:
  SRunResult SendTo(const CSmtpServer& server, std::vector<std::string> arguments = {}) {
    const auto message = Write("news.eml", kMessage);
    // The fixed arguments go in front, so the message path stays first and a test's own options
    // follow it.
    arguments.insert(arguments.begin(), {message.string(), "--yes", "--smtp", server.Url()});
    return Send(arguments);
  }
};

// Each message went to one person: the envelope names only them, the To header says the same, and the
// subject and body are theirs.
void ExpectOneToOne(const SReceived& received, const std::string& strAddress, std::u16string_view firstName) {
  EXPECT_EQ(received.strFrom, "tessa@example.org");
  // A failed ASSERT returns from this helper only; the calling test carries on with its next
  // statement.
  ASSERT_EQ(received.arrRecipients, std::vector<std::string>{strAddress});
  const SEmlMessage message = ReadEml(received.strMessage);  // valid MIME, as GMime reads it again
  // Must stop here on any other count, because the next line reads element 0.
  ASSERT_EQ(message.Mail.Recipients.size(), 1u);
  EXPECT_EQ(message.Mail.Recipients[0].Address, text::FromUtf8(strAddress));
  EXPECT_EQ(message.Mail.Subject, u"News for " + std::u16string(firstName));
  // The body uses the full name, but a first name is enough as a prefix: "Dear Ann" is found in
  // "Dear Ann Lee,".
  EXPECT_NE(message.Mail.HTMLBody.Text().find(u"Dear " + std::u16string(firstName)), std::u16string::npos);
  // The message was written with an HTML part alone, so this also needs the copy to yield a plain
  // body when read back.
  EXPECT_NE(message.Mail.Body.Text().find(u"caf\u00E9 news."), std::u16string::npos);
  EXPECT_FALSE(Contains(received.strMessage, "Bcc"));
}

TEST_F(SmtpSendTest, ARefusedRecipientFailsItsRowAloneAndOnlyFailedSendsToItAgain) {
  {
    // The inner block ends this server before the second run, which gets one that refuses nobody.
    // Only the report r.txt carries over, and it tells that run whom to retry.
    CSmtpServer server({"refuse=bo@example.com"});
    const SRunResult result = SendTo(server, {"--report", "r.txt"});
    EXPECT_EQ(result.nStatus, 1) << result.strErr;
    EXPECT_TRUE(Contains(result.strErr, "refused the message to bo@example.com")) << result.strErr;
    EXPECT_TRUE(Contains(result.strErr, "FAILED  Bo Chen (bo@example.com) - 550 5.1.1 No such user here"));
    const std::vector<SReceived> arrReceived = server.Received();
    ASSERT_EQ(arrReceived.size(), 2u);
    ExpectOneToOne(arrReceived[0], "ann@example.com", u"Ann");
    ExpectOneToOne(arrReceived[1], "cy@example.com", u"Cy");
    EXPECT_TRUE(StoreFiles("Outbox").empty());
    // The journal has each copy in flight, then its row.
    ASSERT_EQ(Journals().size(), 1u);
    const std::vector<std::string> arrLines = Lines(ReadFile(Journals()[0]));
    // One opening line, which is not compared below, then two lines for each of three people and
    // the closing line: 1 + 3 * 2 + 1 = 8.
    ASSERT_EQ(arrLines.size(), 8u);
    EXPECT_EQ(std::vector<std::string>(arrLines.begin() + 1, arrLines.end()),
              (std::vector<std::string>{
                  "IN FLIGHT\tann@example.com", "SUCCEEDED\tann@example.com\tAnn Lee (ann@example.com) - OK",
                  "IN FLIGHT\tbo@example.com",
                  "FAILED\tbo@example.com\tBo Chen (bo@example.com) - 550 5.1.1 No such user here",
                  "IN FLIGHT\tcy@example.com", "SUCCEEDED\tcy@example.com\tCy Diaz (cy@example.com) - OK",
                  "FINISHED\t3 of 3 sent: 2 succeeded, 1 failed"}));
  }
  CSmtpServer server;
  const SRunResult again = SendTo(server, {"--only-failed", "r.txt"});
  EXPECT_EQ(again.nStatus, 0) << again.strErr;
  const std::vector<SReceived> arrReceived = server.Received();
  ASSERT_EQ(arrReceived.size(), 1u);
  ExpectOneToOne(arrReceived[0], "bo@example.com", u"Bo");
}

// Killed at random moments and resumed each time, a run of 1,000 reaches every person once: a person
// whose copy was being submitted when it died is uncertain, left out of the later runs and counted.
TEST_F(SmtpSendTest, ARunKilledAtRandomMomentsAndResumedSendsNobodyTwiceAndCountsTheUncertain) {
  constexpr std::size_t kPeople = 1000;
  CSmtpServer server;
  std::string strPeople;
  for (std::size_t n = 0; n < kPeople; ++n) strPeople += "p" + std::to_string(n) + "@example.com\n";
  Write("people.txt", strPeople);
  const auto message = Write("hello.eml", "From: tessa@example.org\r\nSubject: Hi <%RECIPIENT_FULL_NAME%>\r\n\r\nHello\r\n");
  std::vector<std::string> arrCommand{message.string(), "--to-file", "people.txt", "--yes", "--smtp", server.Url()};

  // The fixed seed repeats the thresholds for a given standard library; the exact point of each
  // kill still depends on timing.
  std::mt19937 random(20261224);
  std::size_t nKillAt = 0;
  for (int nRun = 0; nRun < 3; ++nRun) {
    // One server counts across all runs, so the threshold has to grow: draws of 120 and 200 kill
    // at 120 and then 320 copies. Three draws reach 900 at most, which leaves people to send to at
    // each threshold.
    nKillAt += std::uniform_int_distribution<std::size_t>(50, 300)(random);
    const auto spChild = Start(SendArguments(arrCommand));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The child's exit or the deadline also ends the wait, so a run that stalls cannot hang the
    // test.
    while (server.ReceivedCount() < nKillAt && spChild->Running() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    spChild->Signal(SIGKILL);
    // Proves that the signal ended the run, not a normal exit, and that the process is gone before
    // its journal is used again.
    ASSERT_EQ(spChild->Wait(), -SIGKILL) << spChild->Stderr();
    ASSERT_EQ(Journals().size(), 1u);
    // The journal's path is known only after the first run. The option is added once and stays in
    // the command for all later runs, which go on in that same journal.
    if (nRun == 0) arrCommand.insert(arrCommand.end(), {"--resume", Journals()[0].string()});
  }
  const SRunResult last = Send(arrCommand);

  const SJournal journal = ParseJournal(ReadFile(Journals()[0]));
  EXPECT_TRUE(journal.bFinished);
  std::map<std::string, int> mapReceived;
  for (const SReceived& received : server.Received()) {
    ASSERT_EQ(received.arrRecipients.size(), 1u);
    ++mapReceived[received.arrRecipients[0]];
  }
  for (std::size_t n = 0; n < kPeople; ++n) {
    const std::string strAddress = "p" + std::to_string(n) + "@example.com";
    const std::u16string strFolded = text::FromUtf8(strAddress);
    // An address the server never saw gets a count of 0 here, so a missed person fails the check
    // for exactly one copy.
    const int nReceived = mapReceived[strAddress];
    if (journal.setUncertain.contains(strFolded)) {
      // The kill fell between the in-flight line and the outcome, so the server may have taken the
      // copy or not: 0 and 1 are both right, 2 never is.
      EXPECT_LE(nReceived, 1) << strAddress;
    } else {
      EXPECT_TRUE(journal.setSucceeded.contains(strFolded)) << strAddress;
      EXPECT_EQ(nReceived, 1) << strAddress;
    }
  }
  if (journal.setUncertain.empty()) {
    EXPECT_EQ(last.nStatus, 0) << last.strErr;
  } else {
    EXPECT_EQ(last.nStatus, 1) << last.strErr;
    EXPECT_TRUE(Contains(last.strErr, std::to_string(journal.setUncertain.size()) + " uncertain left out")) << last.strErr;
  }
}

TEST_F(SmtpSendTest, AServerThatIsDownIsFoundBeforeTheStoreIsTouched) {
  std::string strUrl;
  {
    // Started only to obtain a URL, which outlives the server once the block ends.
    const CSmtpServer server;
    strUrl = server.Url();
  }
  const auto message = Write("news.eml", kMessage);
  const SRunResult result = Send({message.string(), "--yes", "--smtp", strUrl});
  EXPECT_EQ(result.nStatus, 3);
  EXPECT_TRUE(Contains(result.strErr, strUrl + ": cannot start a session")) << result.strErr;
  EXPECT_EQ(Lines(result.strErr).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(Store()));
}

TEST_F(SmtpSendTest, AConnectionDroppedOnceIsMadeAgainAndEveryoneGetsTheirCopyOnce) {
  CSmtpServer server({"drop_once=2"});
  const SRunResult result = SendTo(server);
  EXPECT_EQ(result.nStatus, 0) << result.strErr;
  // A multiset keeps duplicates, so a second copy to anyone makes the comparison fail.
  std::multiset<std::string> setRecipients;
  for (const SReceived& received : server.Received()) {
    ASSERT_EQ(received.arrRecipients.size(), 1u);
    setRecipients.insert(received.arrRecipients[0]);
  }
  EXPECT_EQ(setRecipients, (std::multiset<std::string>{"ann@example.com", "bo@example.com", "cy@example.com"}));
}

TEST_F(SmtpSendTest, AConnectionThatStaysLostFailsTheRestWithOneClearError) {
  CSmtpServer server({"drop_from=2"});
  const SRunResult result = SendTo(server, {"--print-report"});
  EXPECT_EQ(result.nStatus, 1);
  EXPECT_EQ(server.Received().size(), 1u);
  // Ann's copy gets through, Bo's breaks off after MAIL, and Cy's is not tried but still gets a
  // row with its own reason.
  EXPECT_EQ(Lines(result.strOut),
            (std::vector<std::string>{"SUCCEEDED\tAnn Lee (ann@example.com) - OK",
                                      "FAILED\tBo Chen (bo@example.com) - the connection was lost after MAIL",
                                      "FAILED\tCy Diaz (cy@example.com) - not sent: the connection to the server was lost"}));
  const std::string& strErr = result.strErr;
  const std::size_t nFirst = strErr.find("lost the connection, and making it again failed");
  EXPECT_NE(nFirst, std::string::npos) << strErr;
  // If the first search found nothing, nFirst + 1 wraps to 0 and this searches the whole text.
  EXPECT_EQ(strErr.find("lost the connection", nFirst + 1), std::string::npos);  // said once
}

TEST_F(SmtpSendTest, APasswordNeverCrossesTheWireInClearNorShowsInOutput) {
  CSmtpServer server;
  const std::string strPassword = "s3cret-Pa55word";
  const auto message = Write("news.eml", kMessage);
  const SRunResult result = Send({message.string(), "--yes", "--smtp", server.Url(), "--smtp-user", "tessa"},
                                 {"SOLVANE_SMTP_PASSWORD=" + strPassword});
  EXPECT_EQ(result.nStatus, 3);  // the server offers no STARTTLS
  EXPECT_TRUE(Contains(result.strErr, "cannot start a session")) << result.strErr;
  EXPECT_EQ(Lines(result.strErr).size(), 1u) << result.strErr;
  EXPECT_FALSE(Contains(result.strErr + result.strOut, strPassword));
  EXPECT_TRUE(server.Received().empty());

  const SRunResult remote = Send({message.string(), "--yes", "--smtp", "smtp://mail.example.org", "--smtp-insecure"});
  EXPECT_EQ(remote.nStatus, 2);
  EXPECT_TRUE(Contains(remote.strErr, "--smtp-insecure is only for a server on loopback")) << remote.strErr;
  // No server is needed at this address: status 2 instead of 3 shows that the URL is refused
  // before a connection is tried.
  const SRunResult credentials = Send({message.string(), "--yes", "--smtp", "smtp://tessa:pw@127.0.0.1:1"});
  EXPECT_EQ(credentials.nStatus, 2);
  EXPECT_TRUE(Contains(credentials.strErr, "the URL holds credentials")) << credentials.strErr;
}

// libcurl would skip the login without a word when the server offers no AUTH, and send as nobody.
TEST_F(SmtpSendTest, AUserForAServerThatOffersNoLoginStopsTheRunBeforeAnythingIsSent) {
  CSmtpServer server;  // offers no AUTH
  const auto message = Write("news.eml", kMessage);
  const SRunResult result =
      Send({message.string(), "--yes", "--smtp", server.Url(), "--smtp-insecure", "--smtp-user", "tessa"},
           {"SOLVANE_SMTP_PASSWORD=pw"});
  EXPECT_EQ(result.nStatus, 3);
  EXPECT_TRUE(Contains(result.strErr, server.Url() + ": the server offers no login (AUTH)")) << result.strErr;
  EXPECT_EQ(Lines(result.strErr).size(), 1u) << result.strErr;
  EXPECT_TRUE(server.Received().empty());
  EXPECT_FALSE(std::filesystem::exists(Store()));
}

TEST_F(SmtpSendTest, ACaFileThatCannotBeUsedIsBadInput) {
  const auto message = Write("news.eml", kMessage);
  const auto notPem = Write("not.pem", "just text\n");
  // Four ways to misuse --smtp-ca: a missing file, a file without a certificate, a clash with
  // --smtp-insecure, and no --smtp at all. Each case holds its arguments and a part of the error
  // that tells it from the others.
  const struct {
    std::vector<std::string> arrArguments;
    std::string strError;
  } cases[] = {
      {{"--smtp", "smtp://127.0.0.1:1", "--smtp-ca", (m_folder / "none.pem").string()}, "--smtp-ca: cannot open"},
      {{"--smtp", "smtp://127.0.0.1:1", "--smtp-ca", notPem.string()}, "holds no PEM certificate"},
      {{"--smtp", "smtp://127.0.0.1:1", "--smtp-insecure", "--smtp-ca", notPem.string()}, "excludes"},
      {{"--smtp-ca", notPem.string()}, "go with --smtp"},
  };
  for (const auto& testCase : cases) {
    std::vector<std::string> arrArguments{message.string(), "--yes"};
    arrArguments.insert(arrArguments.end(), testCase.arrArguments.begin(), testCase.arrArguments.end());
    const SRunResult result = Send(arrArguments);
    EXPECT_EQ(result.nStatus, 2) << testCase.strError;
    EXPECT_TRUE(Contains(result.strErr, testCase.strError)) << result.strErr;
  }
}

}  // namespace
}  // namespace solvane::cli::testing

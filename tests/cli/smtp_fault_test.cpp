#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <map>
#include <thread>

#include "smtp_fault_server.h"
#include "solvane_run.h"

namespace solvane::cli::testing {
namespace {

constexpr std::string_view kMessage =
    "From: Tessa Marsh <tessa@example.org>\r\n"
    "To: Ann Lee <ann@example.com>, Bo Chen <bo@example.com>, Cy Diaz <cy@example.com>\r\n"
    "Subject: News\r\n"
    "\r\n"
    "Dear <%RECIPIENT_FIRST_NAME%>, news.\r\n";

constexpr const char* kAnnOk = "SUCCEEDED\tAnn Lee (ann@example.com) - OK";
constexpr const char* kBoOk = "SUCCEEDED\tBo Chen (bo@example.com) - OK";
constexpr const char* kCyOk = "SUCCEEDED\tCy Diaz (cy@example.com) - OK";
constexpr const char* kAnnFailed = "FAILED\tAnn Lee (ann@example.com) - Failed to send email to the recipient!";

// One fault, met by the first copy (Ann's): what solvane reports and what the server received.
struct SFault {
  const char* name;
  std::vector<std::string> faults;
  int nStatus;
  const char* annRow;
  const char* errorLine;  // a line of standard error saying why, or "" when nothing failed
  int nAnnReceived;
  int nDeferrals = 0;
};

void PrintTo(const SFault& fault, std::ostream* out) { *out << fault.name; }

class SmtpFaultTest : public SolvaneRunTest, public ::testing::WithParamInterface<SFault> {};

TEST_P(SmtpFaultTest, EachPersonGetsTheirCopyAtMostOnceAndTheReportSaysWhy) {
  const SFault& fault = GetParam();
  CFaultServer server(fault.faults);
  const auto message = Write("news.eml", kMessage);
  const SRunResult result = Send({message.string(), "--yes", "--smtp", server.Url(), "--report-format", "text",
                                  "--smtp-timeout", "2", "--smtp-retry-wait", "0"});
  EXPECT_EQ(result.nStatus, fault.nStatus) << result.strErr;
  EXPECT_EQ(Lines(result.strOut), (std::vector<std::string>{fault.annRow, kBoOk, kCyOk})) << result.strErr;
  if (*fault.errorLine) {
    EXPECT_TRUE(Contains(result.strErr, "solvane: error: " + server.Url() + ": " + fault.errorLine)) << result.strErr;
  }
  EXPECT_FALSE(Contains(result.strErr, "Weird server reply")) << result.strErr;
  std::map<std::string, int> mapExpected{{"bo@example.com", 1}, {"cy@example.com", 1}};
  if (fault.nAnnReceived) mapExpected["ann@example.com"] = fault.nAnnReceived;
  EXPECT_EQ(server.Received(), mapExpected);
  EXPECT_EQ(server.Deferrals(), fault.nDeferrals);
}

constexpr const char* kUncertain = "ann@example.com: no reply after the message was sent; it may have been delivered";

INSTANTIATE_TEST_SUITE_P(
    Faults, SmtpFaultTest,
    ::testing::Values(
        // Before the data is out a lost connection or a 421 is tried again over a new connection.
        SFault{"DropAtMail", {"MAIL=drop"}, 0, kAnnOk, "", 1},
        SFault{"DropAtRcpt", {"RCPT=drop"}, 0, kAnnOk, "", 1},
        SFault{"DropAtData", {"DATA=drop"}, 0, kAnnOk, "", 1},
        SFault{"ClosingAtMail", {"MAIL=421"}, 0, kAnnOk, "", 1},
        SFault{"ClosingAtRcpt", {"RCPT=421"}, 0, kAnnOk, "", 1},
        SFault{"ClosingAtData", {"DATA=421"}, 0, kAnnOk, "", 1},
        SFault{"ClosingAfterTheDot", {"END=421"}, 0, kAnnOk, "", 1},
        // A deferral is tried again after a wait; one that lasts fails with the server's words.
        SFault{"DeferredAtMail", {"MAIL=451"}, 0, kAnnOk, "", 1, 1},
        SFault{"DeferredAtRcpt", {"RCPT=451"}, 0, kAnnOk, "", 1, 1},
        SFault{"DeferredAtData", {"DATA=451"}, 0, kAnnOk, "", 1, 1},
        SFault{"DeferredAfterTheDot", {"END=451"}, 0, kAnnOk, "", 1, 1},
        SFault{"DeferredThreeTimes", {"RCPT=452*3"}, 1, kAnnFailed,
               "refused the message to ann@example.com: 452 4.5.3 Too many recipients", 0, 3},
        // A refusal is final.
        SFault{"RefusedAtMail", {"MAIL=550"}, 1, kAnnFailed,
               "refused the message to ann@example.com: 550 5.1.1 No such user here", 0},
        SFault{"RefusedAtRcpt", {"RCPT=550"}, 1, kAnnFailed,
               "refused the message to ann@example.com: 550 5.1.1 No such user here", 0},
        SFault{"RefusedAtData", {"DATA=554"}, 1, kAnnFailed,
               "refused the message to ann@example.com: 554 5.7.1 Message rejected", 0},
        SFault{"RefusedAfterTheDot", {"END=554"}, 1, kAnnFailed,
               "refused the message to ann@example.com: 554 5.7.1 Message rejected", 0},
        // Once the data is out, no verdict means it is never sent again.
        SFault{"DropAfterTheDot", {"END=drop"}, 1, kAnnFailed, kUncertain, 0},
        SFault{"SilenceAfterTheDot", {"END=silent"}, 1, kAnnFailed, kUncertain, 0},
        SFault{"SilenceAtMail", {"MAIL=silent"}, 1, kAnnFailed, "refused the message to ann@example.com: no reply within 2 s to MAIL", 0}),
    [](const ::testing::TestParamInfo<SFault>& info) { return std::string(info.param.name); });

TEST_F(SolvaneRunTest, AnEntryThatIsNotOneAddressNeverReachesTheServer) {
  CFaultServer server({});
  const auto message = Write("news.eml", "From: Tessa Marsh <tessa@example.org>\r\nSubject: News\r\n\r\nNews.\r\n");
  Write("people.txt", "ann@example.com\ncarol@example.org> NOTIFY=SUCCESS ORCPT=rfc822;x\n");
  const SRunResult result =
      Send({message.string(), "--to-file", "people.txt", "--yes", "--smtp", server.Url(), "--report-format", "text"});
  EXPECT_EQ(result.nStatus, 1) << result.strErr;
  EXPECT_TRUE(Contains(result.strErr, "not an e-mail address")) << result.strErr;
  EXPECT_EQ(server.Received(), (std::map<std::string, int>{{"ann@example.com", 1}}));
}

TEST_F(SolvaneRunTest, CtrlCDuringABackOffStopsAtOnceAndKeepsTheReport) {
  CFaultServer server({"MAIL=451*0"});
  const auto message = Write("news.eml", kMessage);
  const auto spChild = Start(SendArguments({message.string(), "--yes", "--smtp", server.Url(), "--smtp-retry-wait",
                                            "60", "--report", "r.txt"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (server.Deferrals() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const auto pressed = std::chrono::steady_clock::now();
  spChild->Signal(SIGINT);
  ASSERT_EQ(spChild->Wait(std::chrono::seconds(30)), 1) << spChild->Stderr();
  EXPECT_LT(std::chrono::steady_clock::now() - pressed, std::chrono::seconds(10));  // not the minute's wait
  EXPECT_EQ(server.Deferrals(), 1);
  EXPECT_TRUE(server.Received().empty());
  EXPECT_TRUE(Contains(spChild->Stderr(), "451 4.7.1 Try again later; stopped before trying again")) << spChild->Stderr();
  EXPECT_TRUE(ReadFile(m_folder / "r.txt").size() > 0);
}

}  // namespace
}  // namespace solvane::cli::testing

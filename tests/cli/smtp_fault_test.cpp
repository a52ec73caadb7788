#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "cli/smtp/smtp_transport.h"
#include "cli/mime/gobject_ref.h"
#include "host/status.h"
#include "sim/outlook/values.h"
#include "smtp_fault_server.h"
#include "solvane_run.h"

namespace solvane::cli::testing {
namespace {

// Three recipients, so that one fault can hit Ann's copy while Bo's and Cy's show that the run
// carries on afterwards.
constexpr std::string_view kMessage =
    "From: Tessa Marsh <tessa@example.org>\r\n"
    "To: Ann Lee <ann@example.com>, Bo Chen <bo@example.com>, Cy Diaz <cy@example.com>\r\n"
    "Subject: News\r\n"
    "\r\n"
    "Dear <%RECIPIENT_FIRST_NAME%>, news.\r\n";

// Serves both as the expected reason in Ann's row and as the marker by which the test body
// recognises an uncertain case.
constexpr const char* kUncertain = "no reply after the message was sent; it may have been delivered";

// One fault, met by the first copy (Ann's): what solvane reports and what the server received.
struct SFault {
  // Becomes the test's name suffix, so it must be unique in the suite and hold only characters
  // GoogleTest accepts there.
  const char* name;
  std::vector<std::string> faults;
  const char* reason;  // of Ann's FAILED row, or "" when her copy went through in the end
  int nDeferrals = 0;  // 4xx replies the server gave
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SFault; failures then show the case's name.
void PrintTo(const SFault& fault, std::ostream* out) { *out << fault.name; }

// SolvaneRunTest already derives from ::testing::Test, so only the parameter interface is added
// here.
class SmtpFaultTest : public SolvaneRunTest, public ::testing::WithParamInterface<SFault> {};

TEST_P(SmtpFaultTest, EachPersonGetsTheirCopyAtMostOnceAndTheReportSaysWhy) {
  const SFault& fault = GetParam();
  const bool bAnnFails = *fault.reason != '\0';
  CFaultServer server(fault.faults);
  const auto message = Write("news.eml", kMessage);
  const SRunResult result = Send({message.string(), "--yes", "--smtp", server.Url(), "--print-report",
                                  "--smtp-timeout", "2", "--smtp-retry-wait", "0"});
  EXPECT_EQ(result.nStatus, bAnnFails ? 1 : 0) << result.strErr;
  const std::string strAnnRow = bAnnFails ? std::string("FAILED\tAnn Lee (ann@example.com) - ") + fault.reason
                                          : "SUCCEEDED\tAnn Lee (ann@example.com) - OK";
  EXPECT_EQ(Lines(result.strOut), (std::vector<std::string>{strAnnRow, "SUCCEEDED\tBo Chen (bo@example.com) - OK",
                                                            "SUCCEEDED\tCy Diaz (cy@example.com) - OK"}))
      << result.strErr;
  EXPECT_FALSE(Contains(result.strErr, "Weird server reply")) << result.strErr;
  const bool bUncertain = std::string_view(fault.reason) == kUncertain;
  EXPECT_EQ(Contains(result.strErr, "1 failed (1 with no reply after the message was sent: it may have been delivered)"),
            bUncertain)
      << result.strErr;
  // Never twice; an uncertain copy the server dropped or never answered did not arrive here.
  std::map<std::string, int> mapExpected{{"bo@example.com", 1}, {"cy@example.com", 1}};
  if (!bAnnFails) mapExpected["ann@example.com"] = 1;
  EXPECT_EQ(server.Received(), mapExpected);
  EXPECT_EQ(server.Deferrals(), fault.nDeferrals);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SmtpFaultTest,
    ::testing::Values(
        // Before the data is out a lost connection or a 421 is tried again over a new connection.
        SFault{"DropAtMail", {"MAIL=drop"}, ""}, SFault{"DropAtRcpt", {"RCPT=drop"}, ""},
        SFault{"DropAtData", {"DATA=drop"}, ""}, SFault{"ClosingAtMail", {"MAIL=421"}, ""},
        SFault{"ClosingAtRcpt", {"RCPT=421"}, ""}, SFault{"ClosingAtData", {"DATA=421"}, ""},
        SFault{"ClosingAfterTheDot", {"END=421"}, ""},
        // A deferral is tried again after a wait; one that lasts fails with the server's words.
        SFault{"DeferredAtMail", {"MAIL=451"}, "", 1}, SFault{"DeferredAtRcpt", {"RCPT=451"}, "", 1},
        SFault{"DeferredAtData", {"DATA=451"}, "", 1}, SFault{"DeferredAfterTheDot", {"END=451"}, "", 1},
        SFault{"DeferredThreeTimes", {"RCPT=452*3"}, "452 4.5.3 Too many recipients", 3},
        // A refusal of the person is final (one of the sender stops the run: smtp_stop_test.cpp).
        SFault{"RefusedAtRcpt", {"RCPT=550"}, "550 5.1.1 No such user here"},
        SFault{"RefusedAtData", {"DATA=554"}, "554 5.7.1 Message rejected"},
        SFault{"RefusedAfterTheDot", {"END=554"}, "554 5.7.1 Message rejected"},
        // Silence before the data is out fails the copy after one reply timeout, without another try.
        SFault{"SilenceAtMail", {"MAIL=silent"}, "no reply within 2 s to MAIL"},
        SFault{"TarpitAtMail", {"MAIL=tarpit"}, "no reply within 2 s to MAIL"},
        // Once the data is out, no verdict means it is never sent again.
        SFault{"DropAfterTheDot", {"END=drop"}, kUncertain}, SFault{"SilenceAfterTheDot", {"END=silent"}, kUncertain}),
    [](const ::testing::TestParamInfo<SFault>& info) { return std::string(info.param.name); });

TEST_F(SolvaneRunTest, AnEntryThatIsNotOneAddressNeverReachesTheServer) {
  CFaultServer server({});
  const auto message = Write("news.eml", "From: Tessa Marsh <tessa@example.org>\r\nSubject: News\r\n\r\nNews.\r\n");
  Write("people.txt", "ann@example.com\ncarol@example.org> NOTIFY=SUCCESS ORCPT=rfc822;x\n");
  const SRunResult result =
      Send({message.string(), "--to-file", "people.txt", "--yes", "--smtp", server.Url(), "--print-report"});
  EXPECT_EQ(result.nStatus, 1) << result.strErr;
  const std::vector<std::string> arrRows = Lines(result.strOut);
  ASSERT_EQ(arrRows.size(), 2u) << result.strOut;
  EXPECT_TRUE(arrRows[0].starts_with("FAILED\tcarol (carol@example.org> ")) << arrRows[0];
  EXPECT_TRUE(arrRows[0].ends_with(") - not an e-mail address")) << arrRows[0];
  EXPECT_EQ(arrRows[1], "SUCCEEDED\tann (ann@example.com) - OK");
  EXPECT_EQ(server.Received(), (std::map<std::string, int>{{"ann@example.com", 1}}));
}

// A server that cannot be used at all: nothing is sent, the store is not touched, exit status 3.
struct SConnectFault {
  const char* name;
  std::vector<std::string> faults;
  const char* error;  // in the one error line
};

void PrintTo(const SConnectFault& fault, std::ostream* out) { *out << fault.name; }

class SmtpConnectFaultTest : public SolvaneRunTest, public ::testing::WithParamInterface<SConnectFault> {};

TEST_P(SmtpConnectFaultTest, NothingIsSentAndTheRunEndsWithStatusThree) {
  CFaultServer server(GetParam().faults);
  const auto message = Write("news.eml", kMessage);
  // The short timeout bounds the case in which the greeting does not come.
  const SRunResult result = Send({message.string(), "--yes", "--smtp", server.Url(), "--smtp-timeout", "2"});
  // Status 3 sets a run that could not start apart from status 1, where single copies failed.
  EXPECT_EQ(result.nStatus, 3) << result.strErr;
  const std::vector<std::string> arrLines = Lines(result.strErr);
  ASSERT_EQ(arrLines.size(), 1u) << result.strErr;
  EXPECT_TRUE(Contains(arrLines[0], GetParam().error)) << arrLines[0];
  EXPECT_TRUE(server.Received().empty());
  // The fixture's folder is fresh for each test, so a store here could only have been made by this
  // run.
  EXPECT_FALSE(std::filesystem::exists(Store()));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SmtpConnectFaultTest,
    ::testing::Values(SConnectFault{"SilenceBeforeTheGreeting", {"GREETING=silent"}, "cannot start a session"},
                      SConnectFault{"DroppedBeforeTheGreeting", {"GREETING=drop"}, "cannot start a session"},
                      SConnectFault{"RefusedGreeting", {"GREETING=554"}, "cannot start a session"},
                      SConnectFault{"StartTlsThenNoHandshake", {"STARTTLS=garbage"}, "cannot start a session"},
                      SConnectFault{"AnImapServer", {"GREETING=imap"},
                                    "answered '* OK [CAPABILITY IMAP4rev1] fault.test IMAP4rev1 ready': not an "
                                    "SMTP server"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the transport waits for is told as it waits: a reply that does not come, and a retry's back-off.
TEST(SmtpWaitingTest, AWaitOfMoreThanASecondIsToldWhatItWaitsForAndHowLong) {
  // A plain TEST has no SolvaneRunTest::SetUp to do this.
  StartGMime();
  // Declared ahead of the transports so that it outlives them.
  const CCurlScope curl;
  sim::SMailInfo mail;
  mail.Subject = u"News";
  mail.Body = u"News.";
  mail.BodyFormat = host::olFormatPlain;
  mail.Recipients = {{u"ann@example.com", u"ann@example.com", sim::olTo, false}};
  const struct {
    std::vector<std::string> faults;
    std::string_view told;
  } kCases[] = {
      {{"MAIL=silent"}, "waiting for the server's reply to MAIL: 1 s of 3"},
      {{"MAIL=451"}, "the server deferred the copy: trying again in 2 s"},
  };
  for (const auto& testCase : kCases) {
    CFaultServer server(testCase.faults);
    // The 3 s reply timeout gives "1 s of 3" after the first second, and the 2 s retry wait gives
    // "trying again in 2 s". The expected texts depend on both numbers.
    CSmtpTransport transport({server.Url(), "", "", true, std::chrono::seconds(3), std::chrono::seconds(2)},
                             {"", "", "tessa@example.org"}, [](const std::string&) {});
    std::vector<std::string> arrTold;
    // Set before Connect() so that notices are collected from the first exchange on.
    transport.SetWaitingSink([&](const std::string& text) { arrTold.push_back(text); });
    transport.Connect();
    transport.Submit(mail, mail.Recipients);
    // Looks for one exact notice among those collected; others may come before or after it.
    EXPECT_NE(std::find(arrTold.begin(), arrTold.end(), testCase.told), arrTold.end()) << testCase.told;
  }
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
  EXPECT_EQ(ReadFile(m_folder / "r.txt"),
            "FAILED\tAnn Lee (ann@example.com) - 451 4.7.1 Try again later; stopped before trying again\n"
            "USER CANCEL\tUser cancel\n");
}

}  // namespace
}  // namespace solvane::cli::testing

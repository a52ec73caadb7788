/*
 * Checks that a refusal which would meet every later copy too ends the run at once, and that the
 * people left over can be sent to later. The parameterized test has the first of three copies
 * refused and compares the report, the single error line, the summary and the exit status. The
 * last test lets one copy through before the refusal, then gives the journal of that run to
 * --resume, against the same server, whose counts run on over both runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "cli/app/journal_format.h"
#include "smtp_fault_server.h"
#include "solvane_run.h"

namespace solvane::cli::testing {
namespace {

constexpr std::string_view kNews =
    "From: Tessa Marsh <tessa@example.org>\r\n"
    "To: Ann Lee <ann@example.com>, Bo Chen <bo@example.com>, Cy Diaz <cy@example.com>\r\n"
    "Subject: News\r\n"
    "\r\n"
    "Dear <%RECIPIENT_FIRST_NAME%>, news.\r\n";

// A refusal about the sender, met by the first copy: no later copy could go, so the run stops there.
struct SSenderFault {
  const char* name;
  std::string fault;
  const char* reply;  // Ann's FAILED row
  const char* said;   // in the error line: what to do
};

// GoogleTest finds this overload by the parameter's type and prints the case by its name in
// failure messages, not as raw bytes.
void PrintTo(const SSenderFault& fault, std::ostream* out) { *out << fault.name; }

class SmtpSenderStopTest : public SolvaneRunTest, public ::testing::WithParamInterface<SSenderFault> {};

TEST_P(SmtpSenderStopTest, TheRunStopsAtTheFirstCopyAndTheRestAreNotSent) {
  const SSenderFault& fault = GetParam();
  CFaultServer server({fault.fault});
  const auto message = Write("news.eml", kNews);
  const SRunResult result = Send({message.string(), "--yes", "--smtp", server.Url(), "--print-report"});
  EXPECT_EQ(result.nStatus, 3) << result.strErr;  // nothing was sent
  // Bo and Cy get no rows of their own: the one USER CANCEL row closes the report after Ann's.
  EXPECT_EQ(Lines(result.strOut), (std::vector<std::string>{
                                      std::string("FAILED\tAnn Lee (ann@example.com) - ") + fault.reply,
                                      "USER CANCEL\tUser cancel"}));
  const std::vector<std::string> arrErrors = Lines(result.strErr);
  EXPECT_EQ(std::count_if(arrErrors.begin(), arrErrors.end(),
                          [](const std::string& line) { return line.starts_with("solvane: error: "); }),
            1)
      << result.strErr;
  // The advice must follow the server's URL directly, and the server's own reply must be told as
  // well, so the user sees both what to do and why.
  EXPECT_TRUE(Contains(result.strErr, server.Url() + ": " + fault.said)) << result.strErr;
  EXPECT_TRUE(Contains(result.strErr, fault.reply)) << result.strErr;
  // "Sent" counts the copies tried, whatever came of them: 0 succeeded and 1 failed make 1 of 3.
  EXPECT_TRUE(Contains(result.strErr, "1 of 3 sent: 0 succeeded, 1 failed, stopped")) << result.strErr;
  EXPECT_TRUE(server.Received().empty());
}

// A 530 stops the run at MAIL and at RCPT alike, since it asks for a login. A 550 stops it here
// because it answers MAIL, which names the sender; the same code at RCPT refuses one person only.
// The names given by the lambda become part of the test names, so they must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Faults, SmtpSenderStopTest,
    ::testing::Values(SSenderFault{"LoginNeeded", "MAIL=530*0", "530 5.7.0 Authentication required",
                                   "the server needs a login: give --smtp-user"},
                      SSenderFault{"LoginNeededAtRcpt", "RCPT=530*0", "530 5.7.0 Authentication required",
                                   "the server needs a login: give --smtp-user"},
                      SSenderFault{"SenderRefused", "MAIL=553*0", "553 5.7.1 Sender address rejected: not owned by user",
                                   "the server refused the sender <tessa@example.org>"},
                      SSenderFault{"SenderUnknown", "MAIL=550*0", "550 5.1.1 No such user here",
                                   "the server refused the sender <tessa@example.org>"}),
    [](const auto& info) { return std::string(info.param.name); });

// After a copy went, the stop is exit status 1; the journal has no line for the people not sent to, so
// --resume goes on with them (and with the person whose copy was refused).
TEST_F(SolvaneRunTest, AStoppedRunLeavesTheRestToResume) {
  CFaultServer server({"MAIL=530*1+1"});  // Ann's copy goes, Bo's meets the 530
  const auto message = Write("news.eml", kNews);
  const std::vector<std::string> arrCommand{message.string(), "--yes", "--smtp", server.Url(), "--print-report"};
  const SRunResult first = Send(arrCommand);
  EXPECT_EQ(first.nStatus, 1) << first.strErr;
  EXPECT_EQ(Lines(first.strOut),
            (std::vector<std::string>{"SUCCEEDED\tAnn Lee (ann@example.com) - OK",
                                      "FAILED\tBo Chen (bo@example.com) - 530 5.7.0 Authentication required",
                                      "USER CANCEL\tUser cancel"}));
  // An ASSERT, because Journals()[0] is read next and would be out of range if there were no
  // journal.
  ASSERT_EQ(Journals().size(), 1u);
  const std::string strJournal = ReadFile(Journals()[0]);
  EXPECT_FALSE(Contains(strJournal, "cy@example.com")) << strJournal;
  EXPECT_EQ(server.Received(), (std::map<std::string, int>{{"ann@example.com", 1}}));

  std::vector<std::string> arrResume = arrCommand;
  arrResume.insert(arrResume.end(), {"--resume", Journals()[0].string()});
  // The 530 was set to come once and is used up by now, so the same command gets through for Bo
  // and Cy.
  const SRunResult resumed = Send(arrResume);
  EXPECT_EQ(resumed.nStatus, 0) << resumed.strErr;
  EXPECT_EQ(Lines(resumed.strOut), (std::vector<std::string>{"SUCCEEDED\tBo Chen (bo@example.com) - OK",
                                                             "SUCCEEDED\tCy Diaz (cy@example.com) - OK"}));
  // The counts include the first run, so Ann's 1 shows that the resumed run did not send her a
  // second copy.
  EXPECT_EQ(server.Received(),
            (std::map<std::string, int>{{"ann@example.com", 1}, {"bo@example.com", 1}, {"cy@example.com", 1}}));
}

}  // namespace
}  // namespace solvane::cli::testing

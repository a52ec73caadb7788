// What `solvane send` shows on a terminal: the question before the run and the progress line, in a
// pseudo-terminal; and the words and the pace of a log, as functions.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "cli/terminal/console.h"
#include "cli/terminal/log_pace.h"
#include "cli/terminal/run_plan.h"
#include "pseudo_terminal.h"
#include "solvane_run.h"

namespace solvane::cli {
namespace {

using namespace std::chrono_literals;

struct SPlanCase {
  const char* name;
  SRunPlan plan;
  SRunPace pace;
  std::string_view text;
};

class RunPlanTextTest : public ::testing::TestWithParam<SPlanCase> {};

TEST_P(RunPlanTextTest, SaysWhatTheRunWillDo) { EXPECT_EQ(RunPlanText(GetParam().plan, GetParam().pace), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Table, RunPlanTextTest,
    ::testing::Values(
        SPlanCase{"DataFileOverSmtpWithADelay",
                  {.nCopies = 2000, .strSubject = u"Spring offer", .strSender = "tessa@example.org",
                   .peopleFile = "customers.csv", .smtpUrl = "smtp://mail.example.org:587", .store = "solvane-store"},
                  {.delaySeconds = 3},
                  "2,000 copies of \"Spring offer\" from tessa@example.org to the people of customers.csv via "
                  "smtp://mail.example.org:587, one every 3 s"},
        SPlanCase{"MessageRecipientsIntoTheOutbox",
                  {.nCopies = 12, .strSubject = u"Zo\u00EB's news", .strSender = "tessa@example.org", .nRecipients = 12,
                   .store = "solvane-store"},
                  {},
                  "12 copies of \"Zo\xC3\xAB's news\" from tessa@example.org to the message's 12 recipients into "
                  "./solvane-store/Outbox"},
        SPlanCase{"OneCopyLeftOfOneRecipient",
                  {.nCopies = 1, .strSubject = u"Hi", .strSender = "t@example.org", .nRecipients = 1, .store = "/srv/mail/"},
                  {},
                  "1 copy of \"Hi\" from t@example.org to the message's recipient into /srv/mail/Outbox"},
        SPlanCase{"AnAddressFileKeepingSentCopiesWithoutASender",
                  {.nCopies = 1234567, .strSubject = u"", .peopleFile = "lists/people.txt", .store = "../store"},
                  {.delaySeconds = 1, .bKeepsSentCopies = true},
                  "1,234,567 copies of \"\" to the people of lists/people.txt into ../store/Outbox, one every 1 s, "
                  "keeping each sent copy in ../store/Sent Items"}),
    [](const auto& info) { return std::string(info.param.name); });

// A log's progress lines, for a run of 1000 copies: at most one per 10 s, and only when 10 more copies
// (1%) have been sent since the last.
TEST(LogPaceTest, ALineComesWhenTheRunIsOnePercentFurtherAndTenSecondsOnWhicheverIsLater) {
  const CLogPace::Clock::time_point started{};
  CLogPace pace(started);
  struct SStep {
    std::chrono::seconds at;
    std::uint32_t nSent;
    bool bDue;
  };
  for (const auto& [at, nSent, bDue] : std::vector<SStep>{{5s, 500, false},   // far on, too soon
                                                          {10s, 500, true},   // both
                                                          {30s, 509, false},  // long enough, not 1% further
                                                          {31s, 510, true},   // 1% later than 10 s
                                                          {35s, 900, false},  // too soon after the last
                                                          {41s, 900, true},
                                                          {60s, 900, false}}) {  // a stalled run says nothing new
    EXPECT_EQ(pace.Due(started + at, nSent, 1000), bDue) << at.count() << " s, " << nSent << " sent";
  }
  // In a run of fewer than 100 copies every copy is more than 1%.
  CLogPace small(started);
  EXPECT_FALSE(small.Due(started + 10s, 0, 3));
  EXPECT_TRUE(small.Due(started + 10s, 1, 3));
}

TEST(CutToWidthTest, CutsBetweenCharactersNeverInsideOne) {
  EXPECT_EQ(CutToWidth("Zo\xC3\xAB M\xC3\xBCller", 3), "Zo\xC3\xAB");
  EXPECT_EQ(CutToWidth("Zo\xC3\xAB", 2), "Zo");
  EXPECT_EQ(CutToWidth("Zo\xC3\xAB", 40), "Zo\xC3\xAB");
}

}  // namespace

namespace testing {
namespace {

constexpr std::string_view kHelloMessage =
    "From: tessa@example.org\r\nSubject: Hello <%RECIPIENT_FIRST_NAME%>\r\n\r\nHi <%RECIPIENT_FIRST_NAME%>\r\n";

// The progress lines a terminal was shown (each drawn after "\r\x1B[K"), from byte nFrom of what it shows.
std::vector<std::string> ProgressLinesShown(const std::string& shown, std::size_t nFrom = 0) {
  std::vector<std::string> arrLines;
  constexpr std::string_view kRedraw = "\r\x1B[K";
  for (std::size_t nAt = shown.find(kRedraw, nFrom); nAt != std::string::npos; nAt = shown.find(kRedraw, nAt + 1)) {
    const std::size_t nStart = nAt + kRedraw.size();
    const std::string strLine = shown.substr(nStart, shown.find_first_of("\r\n", nStart) - nStart);
    if (strLine.starts_with("[")) arrLines.push_back(strLine);
  }
  return arrLines;
}

class SendTerminalTest : public SolvaneRunTest {
 protected:
  void SetUp() override {
    SolvaneRunTest::SetUp();
    Write("hello.eml", kHelloMessage);
    Write("people.txt", "ann@example.com\nbob@example.org\ncid@example.net\n");
  }

  std::unique_ptr<CTerminalProcess> StartOnTerminal(const std::vector<std::string>& arguments, unsigned short nColumns) {
    return std::make_unique<CTerminalProcess>(SendArguments(arguments), m_folder.Path(), nColumns);
  }
};

TEST_F(SendTerminalTest, TheQuestionSaysWhatWillHappenAndOnlyYesSends) {
  const std::string strQuestion = "Send 3 copies of \"Hello <%RECIPIENT_FIRST_NAME%>\" from tessa@example.org to the "
                                  "people of people.txt into " + (Store() / "Outbox").string() + "? [y/N] ";
  struct SAnswer {
    std::string_view keys;
    int nStatus;
    std::size_t nInOutbox;
  };
  for (const auto& [keys, nStatus, nInOutbox] : {SAnswer{"\n", 1, 0}, SAnswer{"n\n", 1, 0}, SAnswer{"y\n", 0, 3}}) {
    const auto spRun = StartOnTerminal({"hello.eml", "--to-file", "people.txt"}, 200);
    ASSERT_TRUE(spRun->WaitFor("[y/N] ")) << spRun->Shown();
    EXPECT_TRUE(Contains(spRun->Shown(), strQuestion)) << spRun->Shown();
    spRun->Type(keys);
    EXPECT_EQ(spRun->Wait(), nStatus) << spRun->Shown();
    EXPECT_EQ(StoreFiles("Outbox").size(), nInOutbox) << "answer " << keys;
  }
}

// The same command again after a run cut short asks at the terminal: Enter sends to the others alone,
// "n" sends nothing; nobody gets a second copy either way.
TEST_F(SendTerminalTest, TheSameCommandAgainAsksAndSendsOnlyToTheOthers) {
  ASSERT_EQ(Send({"hello.eml", "--to-file", "people.txt", "--yes", "--max", "1"}).nStatus, 1);
  ASSERT_EQ(StoreFiles("Outbox").size(), 1u);
  struct SAnswer {
    std::string_view keys;
    int nStatus;
    std::size_t nInOutbox;
  };
  for (const auto& [keys, nStatus, nInOutbox] : {SAnswer{"n\n", 2, 1}, SAnswer{"\n", 0, 3}}) {
    const auto spRun = StartOnTerminal({"hello.eml", "--to-file", "people.txt", "--yes"}, 200);
    ASSERT_TRUE(spRun->WaitFor("? [Y/n] ")) << spRun->Shown();
    EXPECT_TRUE(Contains(spRun->Shown(), "1 person already got this message on ")) << spRun->Shown();
    EXPECT_TRUE(Contains(spRun->Shown(), "Send only to the other 2? [Y/n] ")) << spRun->Shown();
    spRun->Type(keys);
    EXPECT_EQ(spRun->Wait(), nStatus) << spRun->Shown();
    EXPECT_EQ(StoreFiles("Outbox").size(), nInOutbox) << "answer " << keys;
  }
  std::multiset<std::u16string> setRecipients;
  for (std::size_t n = 0; n < 3; ++n) setRecipients.insert(ReadStored("Outbox", n).Mail.Recipients.at(0).Address);
  EXPECT_EQ(setRecipients, (std::multiset<std::u16string>{u"ann@example.com", u"bob@example.org", u"cid@example.net"}));
}

TEST_F(SendTerminalTest, TheProgressLineFitsTheTerminalAndFollowsItsNewWidth) {
  const auto spRun = StartOnTerminal({"hello.eml", "--to-file", "people.txt", "--delay", "1", "--yes"}, 60);
  ASSERT_TRUE(spRun->WaitFor("sent 1/3")) << spRun->Shown();
  const std::vector<std::string> arrWide = ProgressLinesShown(spRun->Shown());
  // Draws come as copies go, a second apart: the next one is drawn in the new width.
  const std::size_t nResizedAt = spRun->Shown().size();
  spRun->Resize(40);
  ASSERT_EQ(spRun->Wait(), 0) << spRun->Shown();
  const std::vector<std::string> arrNarrow = ProgressLinesShown(spRun->Shown(), nResizedAt);

  ASSERT_FALSE(arrWide.empty());
  ASSERT_FALSE(arrNarrow.empty()) << spRun->Shown();
  for (const std::string& line : arrWide) EXPECT_LE(line.size(), 59u) << line;
  for (const std::string& line : arrNarrow) EXPECT_LE(line.size(), 39u) << line;
  EXPECT_EQ(arrNarrow.back(), "[######] 100%  sent 3/3  ok 3  failed 0");
}

}  // namespace
}  // namespace testing
}  // namespace solvane::cli

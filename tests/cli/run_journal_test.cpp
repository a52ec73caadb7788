/*
 * Checks a sending run's journal from both ends. The JournalReadingTest cases hand ParseJournal
 * bytes as a run may leave them and compare who succeeded, who is uncertain and whether the run
 * finished. The RunJournalTest cases let CRunJournal write into a temporary folder and look at the
 * file. The two meet where a journal is cut short and resumed, since what one wrote the other must
 * read. Write errors come through the callback given to the constructor, unusable input as
 * CBadInput.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include <string>
#include <unordered_set>
#include <vector>

#include "cli/app/failed_rows.h"
#include "cli/app/journal_format.h"
#include "cli/app/run_journal.h"
#include "cli/smtp/smtp_transport.h"
#include "cli/errors/errors.h"
#include "temp_folder.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

using testing::CTempFolder;
using testing::ReadFile;
using testing::WriteFile;

constexpr std::string_view kHead = "JOURNAL\t/m/offer.eml\t20261224T223000Z\n";

struct SJournalCase {
  const char* name;
  std::string bytes;
  std::unordered_set<std::u16string> succeeded;
  // Addresses in flight without an outcome, or whose outcome is the no-reply reason; in lower
  // case, as ParseJournal gives them.
  std::unordered_set<std::u16string> uncertain;
  bool bFinished;
};

class JournalReadingTest : public ::testing::TestWithParam<SJournalCase> {};

TEST_P(JournalReadingTest, GivesWhoHasTheirCopyAndWhoseCopyMayHaveGone) {
  const SJournal journal = ParseJournal(std::string(kHead) + GetParam().bytes);
  EXPECT_EQ(journal.message, "/m/offer.eml");
  EXPECT_EQ(journal.setSucceeded, GetParam().succeeded);
  EXPECT_EQ(journal.setUncertain, GetParam().uncertain);
  EXPECT_EQ(journal.bFinished, GetParam().bFinished);
}

// A FAILED row with this reason counts as uncertain, while the 550 refusal in the first case lands
// in neither set.
const std::string kNoReply(kUncertainReason);

INSTANTIATE_TEST_SUITE_P(
    Table, JournalReadingTest,
    ::testing::Values(
        SJournalCase{"ended",
                     "IN FLIGHT\ta@x.org\nSUCCEEDED\ta@x.org\tA (a@x.org) - OK\nIN FLIGHT\tb@x.org\n"
                     "FAILED\tb@x.org\tB (b@x.org) - 550 5.1.1 No such user here\nFINISHED\t2 of 2 sent\n",
                     {u"a@x.org"}, {}, true},
        SJournalCase{"died_while_submitting", "IN FLIGHT\ta@x.org\nSUCCEEDED\ta@x.org\tA (a@x.org) - OK\nIN FLIGHT\tB@X.org\n",
                     {u"a@x.org"}, {u"b@x.org"}, false},
        SJournalCase{"no_reply_row", "IN FLIGHT\ta@x.org\nFAILED\ta@x.org\tA (a@x.org) - " + kNoReply + "\n",
                     {}, {u"a@x.org"}, false},
        SJournalCase{"resumed_with_resend", "IN FLIGHT\ta@x.org\nRESUMED\t20261224T223500Z\nIN FLIGHT\ta@x.org\n"
                     "SUCCEEDED\ta@x.org\tA (a@x.org) - OK\nFINISHED\t1 of 1 sent\n",
                     {u"a@x.org"}, {}, true},
        SJournalCase{"finished_then_resumed_and_died", "FINISHED\t0 of 1 sent, stopped\nRESUMED\t20261224T223500Z\n"
                     "IN FLIGHT\tb@x.org\n",
                     {}, {u"b@x.org"}, false},
        // A power loss can leave the last line cut short, or the file's end as zeros.
        SJournalCase{"last_line_cut_short", "IN FLIGHT\ta@x.org\nSUCCEEDED\ta@x.o", {}, {u"a@x.org"}, false},
        SJournalCase{"zeros_at_the_end", "IN FLIGHT\ta@x.org\n" + std::string(8, '\0'), {}, {u"a@x.org"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The message's path is kept as its bytes, whatever they are, and found again by the check for an
// earlier run; a journal of today's older form, unescaped, reads as it stands.
TEST(JournalReadingTest, AMessagePathOfAnyBytesIsReadBackExactly) {
  const CTempFolder folder;
  for (const std::string strName : {std::string("tab\there.eml"), std::string("line\nbreak\\n.eml"),
                                    std::string("back\\slash\\t.eml"), std::string("latin1-\xE9t\xE9.eml")}) {
    const std::filesystem::path message = folder / strName;
    const std::string strHead = JournalHeadLine(message, "20261224T223000Z", "d1");
    // A raw line break in the path would split the head in two, so the one at its end must be the
    // only one.
    EXPECT_EQ(std::count(strHead.begin(), strHead.end(), '\n'), 1) << strHead;
    const SJournal journal = ParseJournal(strHead + "IN FLIGHT\ta@x.org\n");
    EXPECT_EQ(journal.message, message);
    EXPECT_EQ(journal.strDigest, "d1");
    WriteFile(folder / "m.journal", strHead + "IN FLIGHT\ta@x.org\n");
    const std::vector<SEarlierJournal> arrEarlier = FindEarlierJournals(folder.Path(), message, "d1");
    ASSERT_EQ(arrEarlier.size(), 1u) << strName;
    EXPECT_EQ(arrEarlier[0].journal.message, message);
  }
  // The path holds a backslash followed by the letter t; reading that as an escape would put a tab
  // in the path.
  const SJournal older = ParseJournal("JOURNAL\t/m/back\\slash\\t.eml\t20261224T223000Z\td1\nIN FLIGHT\ta@x.org\n");
  EXPECT_EQ(older.message, "/m/back\\slash\\t.eml");
  EXPECT_EQ(older.setUncertain, (std::unordered_set<std::u16string>{u"a@x.org"}));
}

// Nothing at all, a head without its line break, a journal line with no head and a row of a
// report: each must throw, not read as a journal in which nobody was reached.
TEST(JournalReadingTest, BytesThatAreNotAJournalAreRefused) {
  for (const std::string& strBytes : {std::string(), std::string("JOURNAL\t/m/offer.eml"),
                                      std::string("IN FLIGHT\ta@x.org\n"), std::string("SUCCEEDED\tA (a@x.org) - OK\t\r\n")}) {
    EXPECT_THROW(ParseJournal(strBytes), CBadInput) << strBytes;
  }
}

// Every line is in the file when the call that wrote it returns: a process killed then loses nothing.
TEST(RunJournalTest, WritesEachLineBeforeItReturnsAndMakesNoFileBeforeTheFirst) {
  const CTempFolder folder;
  const auto path = folder / "offer.eml.20261224T223000Z.journal";
  std::vector<std::string> arrErrors;
  CRunJournal journal(path, std::string(kHead), [&](const std::string& text) { arrErrors.push_back(text); });
  EXPECT_FALSE(std::filesystem::exists(path));

  // += returns the grown string, so each check compares the whole file so far, not just its new
  // line.
  std::string strExpected(kHead);
  EXPECT_TRUE(journal.InFlight(u"a@x.org"));
  EXPECT_EQ(ReadFile(path), strExpected += "IN FLIGHT\ta@x.org\n");
  journal.OnOutcome(u"a@x.org", {ReportStatus::Succeeded, u"A (a@x.org) - OK"});
  EXPECT_EQ(ReadFile(path), strExpected += "SUCCEEDED\ta@x.org\tA (a@x.org) - OK\n");
  // A reason's tabs and line breaks are escaped: the line stays one line of three fields.
  journal.OnOutcome(u"b@x.org", {ReportStatus::Failed, u"B (b@x.org) - 451 4.7.1\r\n\tTry again"});
  EXPECT_EQ(ReadFile(path), strExpected += "FAILED\tb@x.org\tB (b@x.org) - 451 4.7.1\\r\\n\\tTry again\n");
  journal.Finish(u"2 of 2 sent: 1 succeeded, 1 failed");
  EXPECT_EQ(ReadFile(path), strExpected += "FINISHED\t2 of 2 sent: 1 succeeded, 1 failed\n");
  EXPECT_TRUE(arrErrors.empty());
}

TEST(RunJournalTest, AResumedJournalCutShortGoesOnOnALineOfItsOwn) {
  const CTempFolder folder;
  const auto path = folder / "j.journal";
  WriteFile(path, std::string(kHead) + "IN FLIGHT\ta@x.org\nSUCC");
  {
    // The last argument asks to go on with an existing file, and the RESUMED line takes the head's
    // place. The broken SUCC has no line break, so one is needed before anything is added.
    CRunJournal journal(path, "RESUMED\t20261224T223500Z\n", [](const std::string&) {}, true);
    journal.InFlight(u"b@x.org");
  }
  const SJournal read = ParseJournal(ReadFile(path));
  EXPECT_EQ(read.setUncertain, (std::unordered_set<std::u16string>{u"a@x.org", u"b@x.org"}));
}

// A journal is never shared: a new one takes a name of its own, and one another run writes is refused.
TEST(RunJournalTest, ANewJournalTakesAFreeNameAndOneInUseIsNotResumed) {
  const CTempFolder folder;
  const auto path = folder / "offer.eml.20261224T223000Z.journal";
  WriteFile(path, std::string(kHead));
  CRunJournal second(path, std::string(kHead), [](const std::string&) {});
  // Path() is asked only after the first line, which makes the file; as the name is taken, -2 goes
  // before the extension.
  ASSERT_TRUE(second.InFlight(u"a@x.org"));
  EXPECT_EQ(second.Path(), folder / "offer.eml.20261224T223000Z-2.journal");
  EXPECT_EQ(ReadFile(path), kHead);
  try {
    // The object `second` is still alive and holds its file, so the constructor itself must throw;
    // a resume does not wait for the first line to be refused.
    CRunJournal resumed(second.Path(), "RESUMED\t20261224T223500Z\n", [](const std::string&) {}, true);
    FAIL() << "a journal another run holds was resumed";
  } catch (const CBadInput& error) {
    EXPECT_NE(std::string(error.what()).find("another run of this message is sending"), std::string::npos)
        << error.what();
  }
}

// A disk that fills takes no part of a line: the journal ends with the last whole line, and nothing
// more is written. The file size limit stands in for the full disk, in a child of its own.
TEST(RunJournalTest, ALineThatDoesNotFitIsTakenBackAndNothingMoreIsWritten) {
  const CTempFolder folder;
  const auto path = folder / "j.journal";
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves by _exit, which runs no destructors or exit handlers of the forked test
  // process. A gtest failure here would not reach the parent, so the checks are packed into the
  // exit status.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // In bytes, the head's 38 and the first in-flight line's 50 make 88; a second such line would
    // end at 138, past the limit of 100. SIGXFSZ is ignored above because its default action would
    // end the child before the write could fail.
    const rlimit limit{100, 100};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    int nErrors = 0;
    CRunJournal journal(path, std::string(kHead), [&](const std::string&) { ++nErrors; });
    int nWritten = 0;
    while (journal.InFlight(u"someone-with-a-long-address@example.org")) ++nWritten;
    // After the failure a shorter line is refused too, and nErrors shows that it brings no second
    // message.
    const bool bStays = !journal.InFlight(u"b@x.org") && journal.Failed();
    ::_exit(nWritten > 0 && nErrors == 1 && bStays ? 0 : 1);
  }
  int nStatus = 0;
  ASSERT_EQ(::waitpid(child, &nStatus, 0), child);
  ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0) << nStatus;
  const std::string strBytes = ReadFile(path);
  EXPECT_LE(strBytes.size(), 100u);
  // A remnant of the line that did not fit would follow the last whole one and break this ending.
  EXPECT_TRUE(strBytes.ends_with("@example.org\n")) << strBytes;
}

TEST(RunJournalTest, AJournalThatCannotBeWrittenStopsTheCopiesWithOneError) {
  const CTempFolder folder;
  std::vector<std::string> arrErrors;
  CRunJournal journal(folder / "missing" / "j.journal", std::string(kHead),
                      [&](const std::string& text) { arrErrors.push_back(text); });
  EXPECT_FALSE(journal.InFlight(u"a@x.org"));
  EXPECT_FALSE(journal.InFlight(u"b@x.org"));
  ASSERT_EQ(arrErrors.size(), 1u);
  EXPECT_NE(arrErrors[0].find("cannot write the journal"), std::string::npos) << arrErrors[0];
}

}  // namespace
}  // namespace solvane::cli

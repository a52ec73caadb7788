/*
 * Runs the program end to end on a store of folders and judges it by what is left behind: the
 * copies in the Outbox, the report, options.dat and the journal. The first tests send and preview
 * whole messages, and a table checks that bad input ends the run before the store exists. The
 * later ones are about runs that did not get to everyone: they lay down or provoke such a state,
 * go on from the journal or a report, and count the copies per person, because a second copy to
 * someone is as wrong as a missing one.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "cli/app/journal_format.h"
#include "host/mail_item.h"
#include "settings/options_format.h"
#include "solvane_run.h"

namespace solvane::cli::testing {
namespace {

// Ann is on the To line herself and in the group, so her record comes from the group.
constexpr std::string_view kListMessage =
    "From: Tessa Marsh <tessa@example.org>\r\n"
    "To: Ann Lee <Ann.Lee@Example.com>, Sales Team: Robert Novak <r.novak@example.org>, Ann Lee <ann.lee@example.com>;\r\n"
    "Cc: =?UTF-8?Q?Zo=C3=AB_M=C3=BCller?= <zoe@example.com>\r\n"
    "Subject: Offer for <%RECIPIENT_FIRST_NAME%>\r\n"
    "Content-Type: text/plain; charset=utf-8\r\n"
    "\r\n"
    "Dear <%RECIPIENT_FULL_NAME%> (<%DISTRIBUTION_LIST_NAME%>), this is for <%RECIPIENT_EMAIL_ADDRESS%>.\r\n";

// Has neither To nor Cc, so the people must come from an address file; their names are then taken
// from the part of the address before the @.
constexpr std::string_view kNoRecipients =
    "From: tessa@example.org\r\nSubject: Hello <%RECIPIENT_FULL_NAME%>\r\n\r\nHi <%RECIPIENT_FIRST_NAME%>\r\n";


TEST_F(SolvaneRunTest, SendDeliversOnePersonalisedCopyPerPersonIntoTheOutboxAndKeepsTheReport) {
  const auto message = Write("offer.eml", kListMessage);
  const SRunResult result =
      Send({message.string(), "--yes", "--keep-sent-copies", "--report", "r.txt", "--report-format", "utf16", "--print-report"});
  ASSERT_EQ(result.nStatus, 0) << result.strErr;

  // Four addresses are listed, but the two spellings of Ann's are one person.
  ASSERT_EQ(StoreFiles("Outbox").size(), 3u);
  std::set<std::u16string> setSubjects;
  for (std::size_t n = 0; n < 3; ++n) {
    const SEmlMessage copy = ReadStored("Outbox", n);
    ASSERT_EQ(copy.Mail.Recipients.size(), 1u);
    setSubjects.insert(copy.Mail.Subject);
    EXPECT_EQ(copy.Sender.EnvelopeFrom, "tessa@example.org");
    // Robert is named only inside the group, so his copy must carry the group's name as the
    // list's.
    if (copy.Mail.Recipients[0].Address == u"r.novak@example.org") {
      EXPECT_EQ(copy.Mail.Body, u"Dear Robert Novak (Sales Team), this is for r.novak@example.org.\r\n");
    }
  }
  EXPECT_EQ(setSubjects, (std::set<std::u16string>{u"Offer for Robert", u"Offer for Ann", u"Offer for Zo\u00EB"}));
  EXPECT_EQ(StoreFiles("Sent Items").size(), 3u);  // --keep-sent-copies
  // The subject is quoted as written, macros unreplaced, since the line speaks of all the copies
  // at once.
  EXPECT_TRUE(Contains(result.strErr, "solvane: sending 3 copies of \"Offer for <%RECIPIENT_FIRST_NAME%>\" from "
                                      "tessa@example.org to the message's 3 recipients into " +
                                          (Store() / "Outbox").string() + ", keeping each sent copy in " +
                                          (Store() / "Sent Items").string() + "\n"))
      << result.strErr;
  EXPECT_EQ(StoreFiles("Drafts").size(), 1u);      // the message itself; the template is gone for good
  EXPECT_EQ(ReadStored("Drafts", 0).Mail.Subject, u"Offer for <%RECIPIENT_FIRST_NAME%>");
  EXPECT_TRUE(StoreFiles("Deleted Items").empty());

  // The report, in send order: the group's members first, as the message lists them.
  EXPECT_EQ(Lines(result.strOut), (std::vector<std::string>{"SUCCEEDED\tRobert Novak (r.novak@example.org) - OK",
                                                          "SUCCEEDED\tAnn Lee (ann.lee@example.com) - OK",
                                                          "SUCCEEDED\tZo\xC3\xAB M\xC3\xBCller (zoe@example.com) - OK"}));
  // --report-format utf16: the add-in's file, each row ended by a tab and CR LF.
  EXPECT_TRUE(ReadFile(m_folder / "r.txt").starts_with(Utf16Le("SUCCEEDED\tRobert Novak (r.novak@example.org) - OK\t\r\n")));

  // The command line's options went through the Options window for this run only (the copies stayed in
  // Sent Items): options.dat changes only by `solvane options`, which writes the add-in's layout.
  EXPECT_FALSE(std::filesystem::exists(Data() / "options.dat"));
  ASSERT_EQ(Run({SOLVANE_EXE, "options", "--data-dir", Data().string(), "--keep-sent-copies"}).nStatus, 0);
  const std::string strOptions = ReadFile(Data() / "options.dat");
  // ASSERT, because substr below throws when the file is shorter than its offset. The four bytes
  // at offset 4 must be zero once sent copies are kept.
  ASSERT_EQ(strOptions.size(), kOptionsFileSize);
  EXPECT_EQ(strOptions.substr(4, 4), std::string(4, '\0'));
}

TEST_F(SolvaneRunTest, AnAddressFileGivesTheRecipientsOfAMessageWithoutAny) {
  const auto message = Write("hello.eml", kNoRecipients);
  // Blank lines, spaces around an address and lines without one are passed over. Mary goes in
  // first, tom in front of her, and the last line repeats Mary in other letter case and is
  // dropped, so tom is sent first.
  Write("people.txt", "  Mary.Smith@Example.com \r\n\r\nno address here\r\ntom@example.com\r\nmary.smith@example.com\r\n");
  const SRunResult result = Send({message.string(), "--to-file", "people.txt", "--yes", "--print-report"});
  ASSERT_EQ(result.nStatus, 0) << result.strErr;
  // Lines go to the front of the list: the last line's address is sent first.
  EXPECT_EQ(Lines(result.strOut), (std::vector<std::string>{"SUCCEEDED\ttom (tom@example.com) - OK",
                                                          "SUCCEEDED\tmary.smith (mary.smith@example.com) - OK"}));
  EXPECT_EQ(StoreFiles("Outbox").size(), 2u);
  EXPECT_TRUE(StoreFiles("Sent Items").empty());  // the default deletes the sent copies
}

TEST_F(SolvaneRunTest, PreviewShowsTheFirstCopiesAndSendsNothing) {
  const auto message = Write("offer.eml", kListMessage);
  const SRunResult result = Run({SOLVANE_EXE, "preview", message.string(), "-n", "2"});
  ASSERT_EQ(result.nStatus, 0) << result.strErr;
  EXPECT_TRUE(Contains(result.strOut, "--- 1 of 3: Robert Novak <r.novak@example.org> (from Sales Team)"));
  EXPECT_TRUE(Contains(result.strOut, "Subject: Offer for Ann"));
  EXPECT_FALSE(Contains(result.strOut, "--- 3 of 3"));
  EXPECT_FALSE(std::filesystem::exists(m_folder / "solvane-store"));
}

struct SBadInput {
  // Becomes part of the test's name, where gtest takes only letters, digits and underscores.
  const char* name;
  std::string message;                  // written as m.eml
  std::vector<std::string> extra;       // more arguments
  // A view, so it needs a literal or other text that lives as long as the table.
  std::string_view error;               // in the one error line
};

// SolvaneRunTest is a gtest fixture already, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class BadInputTest : public SolvaneRunTest, public ::testing::WithParamInterface<SBadInput> {};

TEST_P(BadInputTest, EndsWithOneClearLineAndStatusTwoWithoutTouchingTheStore) {
  const auto message = Write("m.eml", GetParam().message);
  std::vector<std::string> arrArguments{message.string()};
  arrArguments.insert(arrArguments.end(), GetParam().extra.begin(), GetParam().extra.end());
  const SRunResult result = Send(arrArguments);
  EXPECT_EQ(result.nStatus, 2);
  // Exactly one line: a usage text or a second message would fail the case.
  const std::vector<std::string> arrLines = Lines(result.strErr);
  ASSERT_EQ(arrLines.size(), 1u) << result.strErr;
  EXPECT_TRUE(arrLines[0].starts_with("solvane: error: ")) << arrLines[0];
  EXPECT_TRUE(Contains(arrLines[0], GetParam().error)) << arrLines[0];
  EXPECT_FALSE(std::filesystem::exists(Store()));
}

std::string ManyAddresses() {
  std::string strTo = "From: t@example.org\r\nSubject: s\r\nTo: a0@x.org";
  for (int n = 1; n < 10000; ++n) strTo += ",\r\n a" + std::to_string(n) + "@x.org";
  return strTo + "\r\n\r\nbody\r\n";
}

// RecipientsAndAFile names m.eml itself as the address file: it exists, so the refusal is about
// having both, not about a missing file. NoTerminalToConfirmOn is a usable message without --yes,
// sent where there is no terminal to ask on. TenThousandAddresses is ten times over the limit of
// 1000 that its error names.
INSTANTIATE_TEST_SUITE_P(
    Table, BadInputTest,
    ::testing::Values(
        SBadInput{"Malformed", "this is not a message\r\n", {"--yes"}, "m.eml: not a mail message"},
        SBadInput{"NoSubject", "From: t@example.org\r\nTo: a@x.org\r\n\r\nbody\r\n", {"--yes"},
                  "m.eml: Please enter a subject into the email."},
        SBadInput{"NoBody", "From: t@example.org\r\nTo: a@x.org\r\nSubject: s\r\n\r\n", {"--yes"},
                  "m.eml: Please enter the content into the email."},
        SBadInput{"TenThousandAddresses", ManyAddresses(), {"--yes"}, "m.eml: the To header names more than 1000"},
        SBadInput{"Encrypted",
                  "From: t@example.org\r\nTo: a@x.org\r\nSubject: s\r\nContent-Type: application/pkcs7-mime; "
                  "smime-type=enveloped-data; name=smime.p7m\r\nContent-Transfer-Encoding: base64\r\n\r\nMIAG\r\n",
                  {"--yes"}, "m.eml: the message is encrypted"},
        SBadInput{"AddressFileMissing", std::string(kNoRecipients), {"--yes", "--to-file", "missing.txt"},
                  "missing.txt: no such address file"},
        SBadInput{"NoRecipientsNoFile", std::string(kNoRecipients), {"--yes"}, "give an address file with --to-file"},
        SBadInput{"RecipientsAndAFile", "From: t@example.org\r\nTo: a@x.org\r\nSubject: s\r\n\r\nx\r\n",
                  {"--yes", "--to-file", "m.eml"}, "--to-file is for a message without any"},
        SBadInput{"NoTerminalToConfirmOn", std::string(kListMessage), {}, "give --yes"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolvaneRunTest, TheCommandLineAnswersHelpVersionAndMistakes) {
  const SRunResult help = Run({SOLVANE_EXE, "--help"});
  EXPECT_EQ(help.nStatus, 0);
  EXPECT_TRUE(Contains(help.strOut, "send")) << help.strOut;
  EXPECT_TRUE(Contains(help.strOut, "preview"));
  const SRunResult version = Run({SOLVANE_EXE, "--version"});
  EXPECT_EQ(version.nStatus, 0);
  EXPECT_TRUE(Contains(version.strOut, "solvane " SOLVANE_VERSION));
  // Mistakes on the command line share status 2 with bad input: no message, an option that does
  // not exist, a delay below zero.
  EXPECT_EQ(Run({SOLVANE_EXE, "send"}).nStatus, 2);
  EXPECT_EQ(Run({SOLVANE_EXE, "send", "m.eml", "--no-such-option"}).nStatus, 2);
  EXPECT_EQ(Run({SOLVANE_EXE, "send", "m.eml", "--delay", "-1"}).nStatus, 2);
}

TEST_F(SolvaneRunTest, AReadOnlyStoreIsRefusedBeforeAnythingIsWritten) {
  // The whole store exists beforehand, so the run has no folder to make and meets the read-only
  // Drafts.
  for (const char* folder : {"Drafts", "Sent Items", "Deleted Items", "Outbox"}) {
    std::filesystem::create_directories(Store() / folder);
  }
  std::filesystem::permissions(Store() / "Drafts", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  const auto message = Write("offer.eml", kListMessage);
  std::vector<std::string> arrArguments = SendArguments({message.string(), "--yes"});
  // Root writes into a read-only folder anyway unless it gives up that privilege for the run.
  if (::geteuid() == 0) {
    // What leaves the bounding set cannot be gained by the program that setpriv starts, even as
    // root; the bare -- ends setpriv's own options.
    arrArguments.insert(arrArguments.begin(), {"/usr/bin/setpriv", "--bounding-set=-dac_override,-dac_read_search", "--"});
  }
  const SRunResult result = Run(arrArguments);
  // Put back before the checks, so that the temporary folder can be cleared whatever they find.
  std::filesystem::permissions(Store() / "Drafts", std::filesystem::perms::owner_all);
  EXPECT_EQ(result.nStatus, 2);
  EXPECT_TRUE(Contains(result.strErr, "store/Drafts")) << result.strErr;
  EXPECT_TRUE(Contains(result.strErr, "Permission denied")) << result.strErr;
  // Both folders stay empty: the refusal comes before the message is stored and before a copy is
  // made.
  EXPECT_TRUE(StoreFiles("Drafts").empty());
  EXPECT_TRUE(StoreFiles("Outbox").empty());
}

// Runs whose journal is read back, and the people their copies reached in the Outbox.
class JournalRunTest : public SolvaneRunTest {
 protected:
  // Counts the Outbox files whose names do not begin with a dot. It may be called while a run is
  // going on, as the Ctrl-C test does in its loop.
  std::size_t Delivered() const {
    const auto arrNames = StoreFiles("Outbox");
    return static_cast<std::size_t>(
        std::count_if(arrNames.begin(), arrNames.end(), [](const std::string& name) { return name.front() != '.'; }));
  }

  // A multiset, so a person who got two copies shows up twice. at(0) throws when a copy has no
  // recipient at all.
  std::multiset<std::u16string> OutboxRecipients() const {
    std::multiset<std::u16string> setRecipients;
    for (std::size_t n = 0; n < Delivered(); ++n) setRecipients.insert(ReadStored("Outbox", n).Mail.Recipients.at(0).Address);
    return setRecipients;
  }
};

// Before each copy goes out, a line says it is in flight; after it, its row; a run that ends says so.
TEST_F(JournalRunTest, TheJournalHoldsEachCopyInFlightThenItsRowAndEndsFinished) {
  const auto message = Write("hello.eml", kNoRecipients);
  Write("people.txt", "Ann@example.com\nbo@example.com\n");
  const SRunResult result = Send({message.string(), "--to-file", "people.txt", "--yes"});
  ASSERT_EQ(result.nStatus, 0) << result.strErr;
  ASSERT_EQ(Journals().size(), 1u);
  const std::string strName = Journals()[0].filename().string();
  // The time of the start is in the name and not known here, so the check takes the first digit of
  // the year and the Z at the end.
  EXPECT_TRUE(strName.starts_with("hello.eml.2") && strName.ends_with("Z.journal")) << strName;
  EXPECT_TRUE(Contains(result.strErr, "journal in " + Journals()[0].string())) << result.strErr;
  const std::vector<std::string> arrLines = Lines(ReadFile(Journals()[0]));
  // The head, two lines for each of two people and the end: 1 + 4 + 1.
  ASSERT_EQ(arrLines.size(), 6u) << ReadFile(Journals()[0]);
  EXPECT_TRUE(arrLines[0].starts_with("JOURNAL\t" + message.string() + "\t2")) << arrLines[0];
  EXPECT_EQ(std::vector<std::string>(arrLines.begin() + 1, arrLines.end()),
            (std::vector<std::string>{"IN FLIGHT\tbo@example.com", "SUCCEEDED\tbo@example.com\tbo (bo@example.com) - OK",
                                      "IN FLIGHT\tann@example.com", "SUCCEEDED\tann@example.com\tann (ann@example.com) - OK",
                                      "FINISHED\t2 of 2 sent: 2 succeeded, 0 failed"}));
}

// A run that died leaves its journal unfinished: the same command again will not silently send to
// everyone; --resume sends to those it had not reached. Whoever it left in flight is settled by the
// Outbox: a copy there naming the journal means delivered, none means never delivered, so sent now.
TEST_F(JournalRunTest, AJournalOfARunThatDiedIsFoundAndResumedAndTheOutboxSettlesWhoWasInFlight) {
  const auto message = Write("hello.eml", kNoRecipients);
  Write("people.txt", "a@example.com\nb@example.com\nc@example.com\nd@example.com\n");
  const auto journal = Data() / "hello.eml.20261224T100000Z.journal";
  WriteFile(journal, "JOURNAL\t" + message.string() + "\t20261224T100000Z\n"
                     "IN FLIGHT\tc@example.com\nSUCCEEDED\tc@example.com\tc (c@example.com) - OK\n"
                     "IN FLIGHT\tD@example.com\nIN FLIGHT\tb@example.com\n");
  // X-Solvane-Copy names the journal and the address, which ties this copy to that run. Only d has
  // one, so d is settled as delivered and b as never delivered.
  WriteFile(Store() / "Outbox" / "20261224-100000-1-000002.eml",
            "X-Solvane-Copy: hello.eml.20261224T100000Z.journal d@example.com\r\nFrom: tessa@example.org\r\n"
            "To: d@example.com\r\nSubject: Hello d\r\n\r\nHi d\r\n");
  const std::vector<std::string> arrCommand{message.string(), "--to-file", "people.txt", "--yes"};

  const SRunResult again = Send(arrCommand);
  EXPECT_EQ(again.nStatus, 2);
  EXPECT_EQ(Lines(again.strErr).size(), 1u) << again.strErr;
  // Of the four people c and d have their copies, so a and b are the other 2.
  EXPECT_TRUE(Contains(again.strErr, "give --resume " + journal.string() + " to send only to the other 2")) << again.strErr;
  EXPECT_EQ(Delivered(), 1u);

  std::vector<std::string> arrResume = arrCommand;
  arrResume.insert(arrResume.end(), {"--resume", journal.string()});
  const SRunResult resumed = Send(arrResume);
  EXPECT_EQ(resumed.nStatus, 0) << resumed.strErr;
  EXPECT_TRUE(Contains(resumed.strErr, "2 of 2 sent: 2 succeeded, 0 failed;")) << resumed.strErr;
  // c is absent because the test put no copy for it in the Outbox; d must not have a second one.
  EXPECT_EQ(OutboxRecipients(), (std::multiset<std::u16string>{u"a@example.com", u"b@example.com", u"d@example.com"}));
  // The resumed run goes on in the same file and starts no journal of its own.
  EXPECT_EQ(Journals(), std::vector<std::filesystem::path>{journal});
  EXPECT_EQ(ParseJournal(ReadFile(journal)).setSucceeded,
            (std::unordered_set<std::u16string>{u"a@example.com", u"b@example.com", u"c@example.com", u"d@example.com"}));
  EXPECT_TRUE(Contains(ReadFile(journal), "SUCCEEDED\td@example.com\t(d@example.com) - OK, found in the Outbox\n"));

  // The journal now has all four as succeeded, so the same command has nothing to do, and that
  // counts as success.
  const SRunResult nothingLeft = Send(arrResume);
  EXPECT_EQ(nothingLeft.nStatus, 0) << nothingLeft.strErr;
  EXPECT_TRUE(Contains(nothingLeft.strErr, "nobody left to send to")) << nothingLeft.strErr;
  EXPECT_EQ(Delivered(), 3u);

  // A journal belongs to one message: used with another, it would leave out people who never had
  // that one.
  const SRunResult otherMessage = Send({Write("other.eml", kNoRecipients).string(), "--to-file", "people.txt", "--yes",
                                        "--resume", journal.string()});
  EXPECT_EQ(otherMessage.nStatus, 2);
  EXPECT_TRUE(Contains(otherMessage.strErr, "is the journal of " + message.string() + ", not of this message"));
}

// One way to send again from a report, who then gets a copy, and what the run says and returns.
struct SOnlyFailedCase {
  const char* name;
  std::vector<std::string> extra;
  std::multiset<std::u16string> sent;
  int nStatus;
  std::string_view said;
};

class OnlyFailedTest : public JournalRunTest, public ::testing::WithParamInterface<SOnlyFailedCase> {};

// A row whose copy may have been delivered is not sent again unless asked, and the run says how many.
TEST_P(OnlyFailedTest, LeavesOutTheRowsWithNoReplyAfterTheMessageWasSentUnlessAsked) {
  const auto message = Write("hello.eml", kNoRecipients);
  Write("people.txt", "a@example.com\nb@example.com\nc@example.com\n");
  // One row of each kind, in the add-in's UTF-16 form: a is done, b may have its copy, c has none.
  // Both b and c are FAILED, so only the reason's text tells them apart.
  Write("r.txt", Utf16Le("SUCCEEDED\ta (a@example.com) - OK\t\r\n"
                         "FAILED\tb (b@example.com) - no reply after the message was sent; it may have been delivered\t\r\n"
                         "FAILED\tc (c@example.com) - Failed to send email to the recipient!\t\r\n"));
  // Holds the uncertain row alone, so that without --resend-uncertain nothing is left to send.
  Write("n.txt", Utf16Le("FAILED\tb (b@example.com) - no reply after the message was sent; it may have been delivered\t\r\n"));
  std::vector<std::string> arrArguments{message.string(), "--to-file", "people.txt", "--yes"};
  arrArguments.insert(arrArguments.end(), GetParam().extra.begin(), GetParam().extra.end());
  const SRunResult result = Send(arrArguments);
  EXPECT_EQ(result.nStatus, GetParam().nStatus) << result.strErr;
  EXPECT_TRUE(Contains(result.strErr, GetParam().said)) << result.strErr;
  EXPECT_EQ(OutboxRecipients(), GetParam().sent);
}

// From r.txt c alone is sent, and the status is 1 although that copy succeeded, because b is left
// out. With --resend-uncertain b joins and nobody is left open, hence 0. With n.txt there is no
// row to send, but b is still left out, so the run ends with 1 again.
INSTANTIATE_TEST_SUITE_P(
    Table, OnlyFailedTest,
    ::testing::Values(
        SOnlyFailedCase{"left_out", {"--only-failed", "r.txt"}, {u"c@example.com"}, 1,
                        "1 of 1 sent: 1 succeeded, 0 failed; 1 uncertain left out"},
        SOnlyFailedCase{"resent", {"--only-failed", "r.txt", "--resend-uncertain"}, {u"b@example.com", u"c@example.com"},
                        0, "2 of 2 sent: 2 succeeded, 0 failed"},
        SOnlyFailedCase{"nothing_else", {"--only-failed", "n.txt"}, {}, 1,
                        "n.txt has no FAILED rows to send again; 1 uncertain left out"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JournalRunTest, CtrlCStopsAfterTheCurrentMessageKeepsTheReportAndAResumeSendsToTheRest) {
  const auto message = Write("hello.eml", kNoRecipients);
  Write("people.txt", "a@example.com\nb@example.com\nc@example.com\nd@example.com\n");
  // Started without waiting, so that the signal can come while it runs; the delay keeps the second
  // copy back long enough for that.
  const auto spChild = Start(
      SendArguments({message.string(), "--to-file", "people.txt", "--yes", "--delay", "2", "--report", "r.txt"}));
  // Waits for the first copy, so that there is one to stop after, and gives up after 60 seconds if
  // none appears.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Delivered() < 1 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  spChild->Signal(SIGINT);
  ASSERT_EQ(spChild->Wait(), 1) << spChild->Stderr();

  EXPECT_EQ(Delivered(), 1u);
  const std::string strReport = ReadFile(m_folder / "r.txt");
  EXPECT_TRUE(strReport.starts_with("SUCCEEDED\td (d@example.com) - OK\n")) << spChild->Stderr();
  EXPECT_TRUE(strReport.ends_with("USER CANCEL\tUser cancel\n"));
  EXPECT_EQ(StoreFiles("Drafts").size(), 1u);  // the message; the template copy is gone
  EXPECT_TRUE(StoreFiles("Deleted Items").empty());
  EXPECT_TRUE(Contains(spChild->Stderr(), "1 of 4 sent: 1 succeeded, 0 failed, stopped"));

  // The stopped run's journal is finished; resuming it sends to the three it had not reached, once each.
  ASSERT_EQ(Journals().size(), 1u);
  const std::filesystem::path journal = Journals()[0];
  // Stopping by Ctrl-C is an orderly end, so FINISHED is written although three people are left;
  // --resume takes such a journal as well.
  EXPECT_TRUE(ParseJournal(ReadFile(journal)).bFinished);
  const SRunResult resumed =
      Send({message.string(), "--to-file", "people.txt", "--yes", "--delay", "0", "--resume", journal.string()});
  ASSERT_EQ(resumed.nStatus, 0) << resumed.strErr;
  // What the run says before it starts counts the copies it makes, not everyone of the file.
  EXPECT_TRUE(Contains(resumed.strErr, "solvane: sending 3 copies of \"Hello <%RECIPIENT_FULL_NAME%>\" from "
                                       "tessa@example.org to the people of people.txt into "))
      << resumed.strErr;
  EXPECT_TRUE(Contains(resumed.strErr, "3 of 3 sent: 3 succeeded, 0 failed")) << resumed.strErr;
  // Four entries, each once: d from the first run and the three of the resume.
  EXPECT_EQ(OutboxRecipients(), (std::multiset<std::u16string>{u"a@example.com", u"b@example.com", u"c@example.com",
                                                               u"d@example.com"}));
  EXPECT_EQ(Journals(), std::vector<std::filesystem::path>{journal});
  const std::vector<std::string> arrLines = Lines(ReadFile(journal));
  // One row from the first run and three from the second, all in the one journal.
  EXPECT_EQ(std::count_if(arrLines.begin(), arrLines.end(), [](const std::string& line) { return line.starts_with("SUCCEEDED\t"); }), 4);
  // The last FINISHED counts the second run alone: 3 of 3, not 4.
  EXPECT_TRUE(arrLines.back().starts_with("FINISHED\t3 of 3 sent")) << arrLines.back();
}
}  // namespace
}  // namespace solvane::cli::testing

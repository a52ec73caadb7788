/*
 * Runs the file worker over files held by a simulated OS and checks what it leaves behind: the
 * job's result and records, the message boxes and the posted progress. The fixture owns all of
 * these, so a test puts a file, runs the worker on it and then looks at the job. Records come out
 * by emptying the list, so a test that also wants the list's size has to read it before. Tables
 * cover line splitting, encodings, failures and base names; the single tests cover stopping, a
 * read failure, closing and large files.
 */
#include "sending/file_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "address_file_bytes.h"
#include "gather_support.h"
#include "os/file.h"
#include "sim/os/os.h"
#include "sim/ui/ui.h"

namespace solvane {
namespace {

constexpr char16_t kPath[] = u"/data/Customers.txt";

class FileWorkerTest : public ::testing::Test {
 protected:
  // Done in the body because m_spPoster is declared after m_job and is set only by then. The job
  // and the fixture share the poster, which lets a test read what the worker posted.
  FileWorkerTest() { m_job.m_spProgress = m_spPoster; }

  void Put(const Bytes& bytes, std::u16string_view path = kPath) { m_os.Files().PutFile(path, bytes); }
  void Run(std::u16string_view path = kPath) { RunFileWorker(path, m_os, m_ui, m_job); }

  std::vector<std::u16string> BoxTexts() {
    std::vector<std::u16string> texts;
    for (const auto& box : m_ui.Boxes()) texts.push_back(box.text);
    return texts;
  }

  // The addresses, in list order, of a run that completed without a message.
  std::vector<std::u16string> Gather(const Bytes& bytes) {
    Put(bytes);
    Run();
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(m_job.Result(), GatherResult::kCompleted);
    EXPECT_TRUE(m_ui.Boxes().empty());
    // Taken before TakeAddresses, which leaves the list empty; the size must match the number of
    // records really drawn.
    const std::size_t nSize = m_job.m_records.Size();
    std::vector<std::u16string> addresses = TakeAddresses(m_job.m_records);
    EXPECT_EQ(nSize, addresses.size());
    return addresses;
  }

  sim::CMemoryOs m_os;
  sim::CHeadlessUi m_ui;
  SGatherJob m_job;
  std::shared_ptr<CRecordingPoster> m_spPoster = std::make_shared<CRecordingPoster>();
};

using Addresses = std::vector<std::u16string>;

struct SFileCase {
  const char* szName;
  Bytes arrBytes;
  Addresses arrAddresses;  // in list order: the last line's address first
};

class FileWorkerLines : public FileWorkerTest, public ::testing::WithParamInterface<SFileCase> {};

TEST_P(FileWorkerLines, GathersTheLinesInReverseOrder) {
  EXPECT_EQ(Gather(GetParam().arrBytes), GetParam().arrAddresses);
}

const std::string kLongLocal(100, 'l');

INSTANTIATE_TEST_SUITE_P(
    Cases, FileWorkerLines,
    ::testing::Values(
        SFileCase{"BlankLineAndRepeat", Single("x@a.org\r\n\r\ny@b.org\r\nx@a.org\r\n"), {u"y@b.org", u"x@a.org"}},
        SFileCase{"WhiteSpaceLinesSkipped", Single(" \t \r\nx@a.org\r\n   \r\n"), {u"x@a.org"}},
        SFileCase{"OnlyBlankLines", Single("\r\n\r\n \n\t\r"), {}},
        SFileCase{"MarkAlone", {0xFF, 0xFE}, {}},
        SFileCase{"LinesWithoutAtSkipped", Single("# a list\nx@a.org\nnobody\n"), {u"x@a.org"}},
        SFileCase{"CaseDuplicatesKeepTheFirstPlace", Single("A@X.ORG\nb@y.org\na@x.org\n"), {u"b@y.org", u"a@x.org"}},
        SFileCase{"LineTakenWhole", Single("John Smith <John@X.org>\n"), {u"john smith <john@x.org>"}},
        SFileCase{"MixedEnds", Single("a@x.org\rb@x.org\nc@x.org\r\nd@x.org\n\re@x.org"),
                  {u"e@x.org", u"d@x.org", u"c@x.org", u"b@x.org", u"a@x.org"}},
        SFileCase{"LineLongerThanABlock", Single(kLongLocal + "@x.org\r\nb@y.org"),
                  {u"b@y.org", std::u16string(kLongLocal.begin(), kLongLocal.end()) + u"@x.org"}},
        // Several addresses on one line are parted at ";" and ",", in the order of the line.
        SFileCase{"SemicolonsAndCommas", Single("a@x.org; b@y.org\r\nc@z.org , d@w.org,e@v.org\r\n"),
                  {u"e@v.org", u"d@w.org", u"c@z.org", u"b@y.org", u"a@x.org"}},
        SFileCase{"EmptyEntriesSkipped", Single(" ; a@x.org ;; , \r\n;,\r\n"), {u"a@x.org"}},
        SFileCase{"EntriesDeduplicatedAcrossLines", Single("a@x.org;b@y.org\nB@Y.org, c@z.org\n"),
                  {u"c@z.org", u"b@y.org", u"a@x.org"}},
        SFileCase{"NulBytesStayInTheAddress", Single(std::string("a\0b@x.org\n", 10)),
                  {std::u16string(u"a\0b@x.org", 9)}},
        SFileCase{"LoneSurrogateKept", Utf16(u"a\xD800@x.org\r\n", false), {u"a\xD800@x.org"}}),
    [](const auto& info) { return std::string(info.param.szName); });

struct SEncodingCase {
  const char* szName;
  Bytes arrBytes;
};

class FileWorkerEncodings : public FileWorkerTest, public ::testing::WithParamInterface<SEncodingCase> {};

// Every encoding gives the same records for plain ASCII addresses.
TEST_P(FileWorkerEncodings, GiveTheSameRecords) {
  Put(GetParam().arrBytes);
  Run();
  ASSERT_EQ(m_job.Result(), GatherResult::kCompleted);
  EXPECT_EQ(TakeRecords(m_job.m_records),
            (std::vector<SRecord>{
                {u"b@y.org", u"b", u"b", u"b", u"Customers"},
                {u"mary.smith@example.com", u"mary.smith", u"mary.smith", u"mary.smith", u"Customers"},
            }));
}

// Leading spaces, capitals, a blank line and an unterminated last line, so each encoding has to
// cope with all of them. The two single-byte cases below spell out the same text and must change
// with it.
const std::u16string kEncodedText = u"  Mary.Smith@Example.COM \r\n\r\nb@y.org";

INSTANTIATE_TEST_SUITE_P(
    Cases, FileWorkerEncodings,
    ::testing::Values(SEncodingCase{"Utf16LittleEndian", Utf16(kEncodedText, false)},
                      SEncodingCase{"Utf16BigEndian", Utf16(kEncodedText, true)},
                      SEncodingCase{"Utf8Mark", Single("  Mary.Smith@Example.COM \r\n\r\nb@y.org", {0xEF, 0xBB, 0xBF})},
                      SEncodingCase{"NoMark", Single("  Mary.Smith@Example.COM \r\n\r\nb@y.org")}),
    [](const auto& info) { return std::string(info.param.szName); });

TEST_F(FileWorkerTest, NamesComeFromTheTextBeforeTheAt) {
  Put(Single("Mary Ann Lee@x.org\n@nobody.org\n"));
  Run();
  // First and last name are the outer words of "mary ann lee"; "ann" appears only in the full
  // name. With nothing before the "@" the names are empty, yet the record is kept.
  EXPECT_EQ(TakeRecords(m_job.m_records), (std::vector<SRecord>{
                                              {u"@nobody.org", u"", u"", u"", u"Customers"},
                                              {u"mary ann lee@x.org", u"mary ann lee", u"mary", u"lee", u"Customers"},
                                          }));
}

struct SFailureCase {
  const char* szName;
  std::u16string strPath;
  std::u16string strMessage;
};

class FileWorkerFailures : public FileWorkerTest, public ::testing::WithParamInterface<SFailureCase> {};

TEST_P(FileWorkerFailures, ShowTheirMessageAndFail) {
  Put(Bytes{});  // kPath exists and is empty
  Put(Single("a@x.org"), u"/data/held.txt");
  // Stays open to the end of the test. It shares reading, yet the worker is expected to fail to
  // open the file while it is held.
  const auto held = m_os.OpenFile(u"/data/held.txt", os::FileAccess::kRead, os::FileShare::kRead,
                                  os::FileDisposition::kOpenExisting);
  ASSERT_TRUE(held);
  Run(GetParam().strPath);
  EXPECT_EQ(m_job.Result(), GatherResult::kFailed);
  ASSERT_EQ(m_ui.Boxes().size(), 1u);
  const auto& box = m_ui.Boxes()[0];
  EXPECT_EQ(box.text, GetParam().strMessage);
  EXPECT_EQ(box.caption, u"Solvane");
  EXPECT_EQ(box.icon, ui::MessageIcon::kError);
  EXPECT_EQ(box.buttons, ui::MessageButtons::kOk);
  EXPECT_EQ(box.ownerTemplateId, sim::kNoOwnerTemplate);
  EXPECT_TRUE(m_job.m_records.IsEmpty());
}

// The last message is for a file of no bytes. A file with just a mark or blank lines completes
// with an empty list and no box, as the table of lines expects.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileWorkerFailures,
    ::testing::Values(
        SFailureCase{"NoPath", u"", u"Please select a TXT file contains email addresses."},
        SFailureCase{"Missing", u"/data/missing.txt", u"Failed to open the TXT file!"},
        SFailureCase{"HeldByAnotherOpener", u"/data/held.txt", u"Failed to open the TXT file!"},
        SFailureCase{"Empty", kPath, u"There is not any email addresses in the TXT file!"}),
    [](const auto& info) { return std::string(info.param.szName); });

TEST_F(FileWorkerTest, AReadFailureMidwayFailsRatherThanGatherPartOfTheFile) {
  std::string text;
  for (int n = 0; n < 10000; ++n) text += "user" + std::to_string(n) + "@x.org\r\n";
  Put(Single(text));
  // The text is 158,890 bytes long: 12 fixed ones on each of 10,000 lines and 38,890 digits.
  // 100000 therefore falls inside it, after thousands of complete lines.
  m_os.Files().FailReadAt(kPath, 100000);
  Run();
  EXPECT_EQ(m_job.Result(), GatherResult::kFailed);
  EXPECT_EQ(BoxTexts(), (std::vector<std::u16string>{u"Failed to open the TXT file!"}));
  EXPECT_EQ(m_os.Files().OpenHandleCount(kPath), 0u);
}

TEST_F(FileWorkerTest, TheFileIsClosedWhenTheWorkEnds) {
  Put(Single("a@x.org"));
  Run();
  EXPECT_EQ(m_os.Files().OpenHandleCount(kPath), 0u);
}

TEST_F(FileWorkerTest, ProgressRunsOverTheFileLength) {
  std::string text;
  for (int n = 0; n < 20000; ++n) text += "user" + std::to_string(n) + "@x.org\r\n";
  const Bytes bytes = Single(text);
  Put(bytes);
  Run();
  ASSERT_EQ(m_job.Result(), GatherResult::kCompleted);
  // A first range of 0 to 100, then one in bytes: 20,000 lines make 328,890, which is also the
  // last position.
  EXPECT_EQ(m_spPoster->Ranges(), (std::vector<std::pair<int, int>>{{0, 100}, {0, static_cast<int>(bytes.size())}}));
  const std::vector<int> positions = m_spPoster->Positions();
  // More than three positions show that the worker posts as it goes, and the check keeps back()
  // from being called on an empty vector.
  ASSERT_GT(positions.size(), 3u);
  EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
  EXPECT_EQ(positions.back(), static_cast<int>(bytes.size()));
}

TEST_F(FileWorkerTest, AStoppedWorkerWritesNothing) {
  Put(Single("a@x.org\nb@y.org\n"));
  m_job.m_bStop = true;
  Run();
  // Neither kCompleted nor kFailed, so a stop can be told from both outcomes.
  EXPECT_EQ(m_job.Result(), GatherResult::kWorking);
  EXPECT_TRUE(m_job.m_records.IsEmpty());
  EXPECT_EQ(m_job.m_records.Size(), 0u);
  EXPECT_TRUE(m_spPoster->Positions().empty());

  // The stop flag is still set. Without it an empty path shows a message box, as the failure table
  // expects.
  Run(u"");  // a failure is not shown either
  EXPECT_TRUE(m_ui.Boxes().empty());
}

// Large and malformed files give a clear result and lose nothing.
TEST_F(FileWorkerTest, TenMegabytesOnOneLineIsOneAddress) {
  const std::string local(10 * 1024 * 1024, 'q');
  Put(Single(" " + local + "@X.org \r\n"));
  Run();
  ASSERT_EQ(m_job.Result(), GatherResult::kCompleted);
  const auto addresses = TakeAddresses(m_job.m_records);
  ASSERT_EQ(addresses.size(), 1u);
  EXPECT_EQ(addresses[0], std::u16string(local.begin(), local.end()) + u"@x.org");
}

TEST_F(FileWorkerTest, HundredThousandLinesHalfCaseDuplicates) {
  std::string text;
  for (int n = 0; n < 50000; ++n) text += "User" + std::to_string(n) + "@Example.com\r\n";
  // The same 50,000 addresses in other case and with another terminator, so half of the 100,000
  // lines add nothing and user49999, the last new one, stays at the front.
  for (int n = 0; n < 50000; ++n) text += "uSER" + std::to_string(n) + "@EXAMPLE.COM\n";
  Put(Single(text));
  Run();
  ASSERT_EQ(m_job.Result(), GatherResult::kCompleted);
  EXPECT_EQ(m_job.m_records.Size(), 50000u);
  const auto addresses = TakeAddresses(m_job.m_records);
  ASSERT_EQ(addresses.size(), 50000u);
  EXPECT_EQ(addresses.front(), u"user49999@example.com");
  EXPECT_EQ(addresses.back(), u"user0@example.com");
}

struct SBaseNameCase {
  std::u16string strPath;
  char16_t separator;
  std::u16string strBaseName;
};

class AddressFileBaseNames : public ::testing::TestWithParam<SBaseNameCase> {};

TEST_P(AddressFileBaseNames, DropTheExtensionAndTheFolders) {
  EXPECT_EQ(AddressFileBaseName(GetParam().strPath, GetParam().separator), GetParam().strBaseName);
}

// Without its folder "/data/Customers.txt" has 13 units, and without the last 4 the 9 of
// "Customers" remain. "abc" has fewer than 4 units and gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressFileBaseNames,
    ::testing::Values(SBaseNameCase{u"/data/Customers.txt", u'/', u"Customers"},
                      SBaseNameCase{u"C:\\Users\\me\\list.txt", u'\\', u"list"},
                      // Only the platform's separator parts folders.
                      SBaseNameCase{u"/data/a\\b.txt", u'/', u"a\\b"},
                      SBaseNameCase{u"C:\\data/b.txt", u'\\', u"data/b"},
                      SBaseNameCase{u"list.txt", u'/', u"list"},
                      // The last 4 units go, whatever they are.
                      SBaseNameCase{u"/data/list.text", u'/', u"list."},
                      SBaseNameCase{u"/data/.txt", u'/', u""},
                      SBaseNameCase{u"a.txt", u'/', u"a"},
                      SBaseNameCase{u"abc", u'/', u""},
                      SBaseNameCase{u"", u'/', u""}));

}  // namespace
}  // namespace solvane

/*
 * Checks the Windows file calls against real files in a temporary folder: opening, reading,
 * seeking, sharing, removing, copying and replacing. Put and Content write and read a whole small
 * file, and each closes its handle before returning, so that the handle under test is the only one
 * open. Share modes count between handles of the same process too, which lets one test play both
 * sides of a conflict. A handle opened without sharing has to be reset before Content can look at
 * the file.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "win32/os/os.h"

namespace solvane::win32 {
namespace {

using os::FileAccess;
using os::FileDisposition;
using os::FileShare;
using os::Status;

// A view, not a copy, so the text must outlive its use; a temporary lasts until the end of the
// calling statement. The terminating null is not included: "hello world" gives 11 bytes.
std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

class Win32FilesTest : public ::testing::Test {
 protected:
  std::unique_ptr<os::File> Open(std::u16string_view name, FileAccess access, os::FileShareMode share,
                                 FileDisposition disposition, Status* status = nullptr) {
    return m_os.OpenFile(m_temp.Path(name), access, share, disposition, status);
  }

  // Replaces whatever the file held. A failed ASSERT leaves only this helper, and the calling test
  // goes on.
  void Put(std::u16string_view name, const std::string& content) {
    auto file = Open(name, FileAccess::kWrite, FileShare::kNone, FileDisposition::kCreateAlways);
    ASSERT_TRUE(file);
    std::size_t nWritten = 0;
    ASSERT_EQ(file->Write(Bytes(content), nWritten), Status::kOk);
  }

  // Gives "<missing>" whenever the open fails, which includes a sharing conflict as well as an
  // absent file. A single read into 256 bytes is enough for the short texts used here; longer
  // content would be cut off.
  std::string Content(std::u16string_view name) {
    auto file = Open(name, FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
    if (!file) return "<missing>";
    std::array<std::byte, 256> buffer{};
    std::size_t nRead = 0;
    EXPECT_EQ(file->Read(buffer, nRead), Status::kOk);
    // The length comes from nRead, since the buffer holds raw bytes that need not end in a null.
    return std::string(reinterpret_cast<const char*>(buffer.data()), nRead);
  }

  testing::TempFolder m_temp;
  CWindowsOs m_os;
};

TEST_F(Win32FilesTest, WritesReadsSeeksAndTruncates) {
  auto file = Open(u"data.bin", FileAccess::kReadWrite, FileShare::kNone, FileDisposition::kCreateNew);
  ASSERT_TRUE(file);
  std::size_t nWritten = 0;
  ASSERT_EQ(file->Write(Bytes("hello world"), nWritten), Status::kOk);
  EXPECT_EQ(nWritten, 11u);

  std::uint64_t nPosition = 0;
  // Five back from the end of 11 bytes is position 6, where "world" begins.
  ASSERT_EQ(file->Seek(-5, os::SeekOrigin::kEnd, &nPosition), Status::kOk);
  EXPECT_EQ(nPosition, 6u);
  std::array<std::byte, 16> buffer{};
  std::size_t nRead = 0;
  ASSERT_EQ(file->Read(buffer, nRead), Status::kOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data()), nRead), "world");
  // The end of the file is reported as success with a count of 0, not as an error, so a reading
  // loop has to test the count.
  ASSERT_EQ(file->Read(buffer, nRead), Status::kOk);
  EXPECT_EQ(nRead, 0u) << "a read at the end gives nothing";

  // Truncate cuts at the current position, so the seek decides the new size: 11 bytes become 5.
  ASSERT_EQ(file->Seek(5, os::SeekOrigin::kBegin), Status::kOk);
  ASSERT_EQ(file->Truncate(), Status::kOk);
  std::uint64_t nSize = 0;
  ASSERT_EQ(file->Size(nSize), Status::kOk);
  EXPECT_EQ(nSize, 5u);

  // A position before the start is refused, while one past the end is accepted: 5 + 3 gives 8.
  // Nothing is written there, so the file keeps its 5 bytes and still reads "hello".
  EXPECT_EQ(file->Seek(-1, os::SeekOrigin::kBegin), Status::kInvalidArgument);
  ASSERT_EQ(file->Seek(3, os::SeekOrigin::kEnd, &nPosition), Status::kOk) << "past the end is allowed";
  EXPECT_EQ(nPosition, 8u);
  file.reset();
  EXPECT_EQ(Content(u"data.bin"), "hello");
}

struct SDispositionCase {
  const char* name;
  // Whether "old" is put into the file before the open under test.
  bool bExists;
  FileDisposition disposition;
  Status expected;
  const char* contentAfter;  // what the file holds once the handle is closed
};

class Win32DispositionTest : public Win32FilesTest, public ::testing::WithParamInterface<SDispositionCase> {};

TEST_P(Win32DispositionTest, OpensOrCreatesAsAsked) {
  const SDispositionCase& c = GetParam();
  if (c.bExists) Put(u"file.txt", "old");
  Status status = Status::kOk;
  auto file = Open(u"file.txt", FileAccess::kReadWrite, FileShare::kNone, c.disposition, &status);
  EXPECT_EQ(status, c.expected);
  // A file object comes back exactly when the status is kOk, never together with an error.
  EXPECT_EQ(static_cast<bool>(file), c.expected == Status::kOk);
  // The handle shares nothing, so Content would report "<missing>" if it were still open.
  file.reset();
  EXPECT_EQ(Content(u"file.txt"), c.contentAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32DispositionTest,
    ::testing::Values(
        SDispositionCase{"CreateAlwaysEmpties", true, FileDisposition::kCreateAlways, Status::kOk, ""},
        SDispositionCase{"CreateNewRefusesExisting", true, FileDisposition::kCreateNew, Status::kAlreadyExists, "old"},
        SDispositionCase{"CreateNewCreates", false, FileDisposition::kCreateNew, Status::kOk, ""},
        SDispositionCase{"OpenExistingKeeps", true, FileDisposition::kOpenExisting, Status::kOk, "old"},
        SDispositionCase{"OpenExistingNeedsFile", false, FileDisposition::kOpenExisting, Status::kNotFound,
                         "<missing>"},
        SDispositionCase{"OpenAlwaysKeeps", true, FileDisposition::kOpenAlways, Status::kOk, "old"},
        SDispositionCase{"OpenAlwaysCreates", false, FileDisposition::kOpenAlways, Status::kOk, ""},
        SDispositionCase{"TruncateExistingEmpties", true, FileDisposition::kTruncateExisting, Status::kOk, ""},
        SDispositionCase{"TruncateExistingNeedsFile", false, FileDisposition::kTruncateExisting, Status::kNotFound,
                         "<missing>"}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing folder has a status of its own, apart from kNotFound for a missing file in a folder
// that exists.
TEST_F(Win32FilesTest, MissingFolderOnTheWayIsPathNotFound) {
  Status status = Status::kOk;
  EXPECT_FALSE(Open(u"missing\\file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting,
                    &status));
  EXPECT_EQ(status, Status::kPathNotFound);
}

// Two opens of one file. Each one's access must be allowed by the other's share mode, so a
// conflict can come from either side.
struct SShareCase {
  const char* name;
  FileAccess firstAccess;
  os::FileShareMode firstShare;
  FileAccess secondAccess;
  os::FileShareMode secondShare;
  Status expected;
};

class Win32SharingTest : public Win32FilesTest, public ::testing::WithParamInterface<SShareCase> {};

// The same table as the in-memory file system's, so both keep the semantics the product relies on.
TEST_P(Win32SharingTest, SecondOpenFollowsTheShareModes) {
  const SShareCase& c = GetParam();
  Put(u"file.txt", "hello");
  // Stays open through the second open; the conflict exists only while both handles do.
  auto first = Open(u"file.txt", c.firstAccess, c.firstShare, FileDisposition::kOpenExisting);
  ASSERT_TRUE(first);
  Status status = Status::kOk;
  auto second = Open(u"file.txt", c.secondAccess, c.secondShare, FileDisposition::kOpenExisting, &status);
  EXPECT_EQ(status, c.expected);
}

// For example, a reader that shares both still fails against a first reader that shares only
// reading if it asks to write, and a reader sharing only reading fails against an open writer that
// shares both.
constexpr auto kReadWrite = FileShare::kRead | FileShare::kWrite;

INSTANTIATE_TEST_SUITE_P(
    Table, Win32SharingTest,
    ::testing::Values(
        SShareCase{"ReadersSharingRead", FileAccess::kRead, FileShare::kRead, FileAccess::kRead, FileShare::kRead,
                   Status::kOk},
        SShareCase{"WriterWhileReaderSharesOnlyRead", FileAccess::kRead, FileShare::kRead, FileAccess::kWrite,
                   kReadWrite, Status::kSharingViolation},
        SShareCase{"ReaderThatDoesNotShareAnOpenWriter", FileAccess::kWrite, kReadWrite, FileAccess::kRead,
                   FileShare::kRead, Status::kSharingViolation},
        SShareCase{"AnythingAfterAnUnsharedOpen", FileAccess::kWrite, FileShare::kNone, FileAccess::kRead, kReadWrite,
                   Status::kSharingViolation},
        SShareCase{"WriterAndReaderSharingBoth", FileAccess::kWrite, kReadWrite, FileAccess::kRead, kReadWrite,
                   Status::kOk}),
    [](const auto& info) { return std::string(info.param.name); });

// Tries the removal twice, each time with a handle open; the only difference is kDelete in the
// share mode.
TEST_F(Win32FilesTest, RemovingAnOpenFileNeedsDeleteSharing) {
  Put(u"file.txt", "hello");
  {
    auto file = Open(u"file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
    EXPECT_EQ(m_os.RemoveFile(m_temp.Path(u"file.txt")), Status::kSharingViolation);
  }
  {
    auto file = Open(u"file.txt", FileAccess::kRead, FileShare::kRead | FileShare::kDelete,
                     FileDisposition::kOpenExisting);
    EXPECT_EQ(m_os.RemoveFile(m_temp.Path(u"file.txt")), Status::kOk);
  }
  // Asked after the block has closed the handle, because Windows can keep a removed file's name
  // until its last handle is closed.
  EXPECT_EQ(Content(u"file.txt"), "<missing>");
  EXPECT_EQ(m_os.RemoveFile(m_temp.Path(u"file.txt")), Status::kNotFound);
}

TEST_F(Win32FilesTest, CopyNeverOverwrites) {
  Put(u"from.txt", "new");
  EXPECT_EQ(m_os.CopyFileNoOverwrite(m_temp.Path(u"from.txt"), m_temp.Path(u"to.txt")), Status::kOk);
  EXPECT_EQ(Content(u"to.txt"), "new");

  // Different content from the source, so that an overwrite would show: "kept" would turn into
  // "new".
  Put(u"to.txt", "kept");
  EXPECT_EQ(m_os.CopyFileNoOverwrite(m_temp.Path(u"from.txt"), m_temp.Path(u"to.txt")), Status::kAlreadyExists);
  EXPECT_EQ(Content(u"to.txt"), "kept");
  EXPECT_EQ(m_os.CopyFileNoOverwrite(m_temp.Path(u"missing.txt"), m_temp.Path(u"other.txt")), Status::kNotFound);
}

TEST_F(Win32FilesTest, ReplaceMovesTheFileIntoPlace) {
  Put(u"new.tmp", "new");
  EXPECT_EQ(m_os.ReplaceFile(m_temp.Path(u"new.tmp"), m_temp.Path(u"target.dat")), Status::kOk)
      << "the target need not exist";
  // The source has to be written again, since the first replace moved it away. This time the
  // target exists and must be displaced.
  Put(u"new.tmp", "newer");
  EXPECT_EQ(m_os.ReplaceFile(m_temp.Path(u"new.tmp"), m_temp.Path(u"target.dat")), Status::kOk);
  EXPECT_EQ(Content(u"target.dat"), "newer");
  EXPECT_EQ(Content(u"new.tmp"), "<missing>");
}

TEST_F(Win32FilesTest, ReplaceRefusedWhileTheTargetIsOpenWithoutDeleteSharing) {
  Put(u"target.dat", "old");
  Put(u"new.tmp", "new");
  auto reader = Open(u"target.dat", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
  // The reader shares reading but not deletion, which displacing the target would need. Any
  // failure will do here; what counts is that the old content survives.
  EXPECT_NE(m_os.ReplaceFile(m_temp.Path(u"new.tmp"), m_temp.Path(u"target.dat")), Status::kOk);
  reader.reset();
  EXPECT_EQ(Content(u"target.dat"), "old");
}

}  // namespace
}  // namespace solvane::win32

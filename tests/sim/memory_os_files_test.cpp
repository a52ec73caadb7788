/*
 * Exercises the in-memory file system directly, above all the failures it can be told to give.
 * Tests lay out files and folders, arm a failure for a path, then open, read, write, copy or
 * replace, and compare the returned status and the stored bytes. The fixture begins each test with
 * "/data/file.txt" holding "hello". How long a File object lives matters, because open handles are
 * counted and can block a replacement.
 */
#include "sim/os/file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace solvane::sim {
namespace {

using os::FileAccess;
using os::FileDisposition;
using os::FileShare;
using os::Status;

// What every os adapter does is the conformance suite's (memory_os_conformance_test.cpp); these are the
// in-memory file system's own: its test side and the failures it can be told to give.

std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

// Copies the characters without a terminator, so "hello" becomes five bytes.
std::vector<std::uint8_t> Content(const std::string& text) { return {text.begin(), text.end()}; }

class MemoryFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { m_files.PutFile(u"/data/file.txt", Content("hello")); }

  // Returns the status alone. The File goes into m_arrKeep, so a handle opened here stays open
  // until the test ends.
  Status OpenStatus(std::u16string_view path, FileAccess access, os::FileShareMode share,
                    FileDisposition disposition) {
    Status status = Status::kOk;
    m_arrKeep.push_back(m_files.OpenFile(path, access, share, disposition, &status));
    return status;
  }

  CMemoryFileSystem m_files;
  // Declared after m_files and therefore destroyed first, so the handles close while their file
  // system still exists.
  std::vector<std::unique_ptr<os::File>> m_arrKeep;
};

TEST_F(MemoryFileSystemTest, OpenHandlesAreCountedUntilClosed) {
  auto file = m_files.OpenFile(u"/data/file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting,
                               nullptr);
  EXPECT_EQ(OpenStatus(u"/data/file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting),
            Status::kOk);
  // One handle is held by file, the other by m_arrKeep.
  EXPECT_EQ(m_files.OpenHandleCount(u"/data/file.txt"), 2u);
  file.reset();
  EXPECT_EQ(m_files.OpenHandleCount(u"/data/file.txt"), 1u);
}

TEST_F(MemoryFileSystemTest, TheCurrentFolderKeepsItsSpellingAndAFileIsNotFoundAsOne) {
  // SetUp used the spelling "/data", so the folder is found without regard to case, while
  // CurrentFolder gives back the spelling passed here.
  ASSERT_EQ(m_files.SetCurrentFolder(u"/Data"), Status::kOk);
  EXPECT_EQ(m_files.CurrentFolder(), u"/Data");
  EXPECT_EQ(OpenStatus(u"file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting),
            Status::kOk);
  EXPECT_EQ(m_files.SetCurrentFolder(u"/data/file.txt"), Status::kNotFound);
}

TEST_F(MemoryFileSystemTest, InjectedFailures) {
  m_files.DenyAccess(u"/data/file.txt", FileAccess::kWrite);
  // Asking for read and write includes the denied write, so the whole open fails; reading alone
  // still works below.
  EXPECT_EQ(OpenStatus(u"/data/file.txt", FileAccess::kReadWrite, FileShare::kRead, FileDisposition::kOpenExisting),
            Status::kAccessDenied);
  EXPECT_EQ(OpenStatus(u"/data/file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting),
            Status::kOk);

  m_files.FailFileCreation(u"/data/new.txt");
  EXPECT_EQ(OpenStatus(u"/data/new.txt", FileAccess::kWrite, FileShare::kNone, FileDisposition::kCreateAlways),
            Status::kAccessDenied);
  // The armed failure is not used up by the open above, and it stops a copy that would create the
  // file as well.
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/file.txt", u"/data/new.txt"), Status::kAccessDenied);

  m_files.FailFolderCreation(u"/data/sub");
  EXPECT_EQ(m_files.CreateFolder(u"/data/sub"), Status::kAccessDenied);

  m_files.PutFolder(u"/locked");
  m_files.FailEnteringFolder(u"/locked");
  EXPECT_EQ(m_files.SetCurrentFolder(u"/locked"), Status::kAccessDenied);
  // The refused change leaves the current folder where it was, at the root.
  EXPECT_EQ(m_files.CurrentFolder(), u"/");
}

TEST_F(MemoryFileSystemTest, DiskFullWritesWhatFitsAndFails) {
  // The limit counts bytes in this one file: "abcd" takes 4 of the 6, so only "ef" of the next
  // write fits.
  m_files.SetDiskFullAt(u"/data/report.txt", 6);
  auto file = m_files.OpenFile(u"/data/report.txt", FileAccess::kWrite, FileShare::kNone,
                               FileDisposition::kCreateAlways, nullptr);
  std::size_t written = 0;
  EXPECT_EQ(file->Write(Bytes("abcd"), written), Status::kOk);
  EXPECT_EQ(file->Write(Bytes("efgh"), written), Status::kDiskFull);
  // Counts the last call only, 6 - 4 = 2, and is set even though that call failed.
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(*m_files.FileBytes(u"/data/report.txt"), Content("abcdef"));
  // This handle shares the file with nobody, so it is closed before the copy has to read the file.
  file.reset();
  // The limit belongs to the path of the report, so its 6 bytes can be copied to another name.
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/report.txt", u"/data/copy.txt"), Status::kOk);
  m_files.SetDiskFullAt(u"/data/small.txt", 3);
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/report.txt", u"/data/small.txt"), Status::kDiskFull);
  // A copy that runs out of space leaves no partial target behind, unlike the failed write above,
  // which kept what fitted.
  EXPECT_FALSE(m_files.FileExists(u"/data/small.txt"));
}

TEST_F(MemoryFileSystemTest, ReadFailureReadsWhatComesBeforeIt) {
  // Offset 3 is the first byte that cannot be read. The first read takes "he" at offsets 0 and 1;
  // the second gets the "l" at offset 2 and then fails, with a count of 1.
  m_files.FailReadAt(u"/data/file.txt", 3);
  auto file = m_files.OpenFile(u"/data/file.txt", FileAccess::kRead, FileShare::kRead,
                               FileDisposition::kOpenExisting, nullptr);
  std::array<std::byte, 2> head{};
  std::array<std::byte, 8> rest{};
  std::size_t read = 0;
  EXPECT_EQ(file->Read(head, read), Status::kOk);
  EXPECT_EQ(file->Read(rest, read), Status::kAccessDenied);
  EXPECT_EQ(read, 1u);
  EXPECT_EQ(rest[0], std::byte{'l'});
}

TEST_F(MemoryFileSystemTest, ReplaceNeedsAWritableTargetAndSaysWhichHandleStoodInTheWay) {
  m_files.PutFile(u"/data/new.txt", Content("fresh"));
  auto target = m_files.OpenFile(u"/data/file.txt", FileAccess::kRead, FileShare::kRead,
                                 FileDisposition::kOpenExisting, nullptr);
  // An open handle on either file blocks the replacement, even one that only reads and shares
  // reading: here the target's, below the source's.
  EXPECT_EQ(m_files.ReplaceFile(u"/data/new.txt", u"/data/file.txt"), Status::kSharingViolation);
  target.reset();
  auto source = m_files.OpenFile(u"/data/new.txt", FileAccess::kRead, FileShare::kRead,
                                 FileDisposition::kOpenExisting, nullptr);
  EXPECT_EQ(m_files.ReplaceFile(u"/data/new.txt", u"/data/file.txt"), Status::kSharingViolation);
  source.reset();
  // Both handles are closed by now, so the denied write on the target is the only obstacle left,
  // and the status changes accordingly.
  m_files.DenyAccess(u"/data/file.txt", FileAccess::kWrite);
  EXPECT_EQ(m_files.ReplaceFile(u"/data/new.txt", u"/data/file.txt"), Status::kAccessDenied);
  // None of the three refused replacements touched the target.
  EXPECT_EQ(*m_files.FileBytes(u"/data/file.txt"), Content("hello"));
}

}  // namespace
}  // namespace solvane::sim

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

std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

std::vector<std::uint8_t> Content(const std::string& text) { return {text.begin(), text.end()}; }

class MemoryFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { m_files.PutFile(u"/data/file.txt", Content("hello")); }

  Status OpenStatus(std::u16string_view path, FileAccess access, os::FileShareMode share,
                    FileDisposition disposition) {
    Status status = Status::kOk;
    m_arrKeep.push_back(m_files.OpenFile(path, access, share, disposition, &status));
    return status;
  }

  CMemoryFileSystem m_files;
  std::vector<std::unique_ptr<os::File>> m_arrKeep;
};

struct SShareCase {
  const char* name;
  FileAccess firstAccess;
  os::FileShareMode firstShare;
  FileAccess secondAccess;
  os::FileShareMode secondShare;
  Status expected;
};

class FileSharingTest : public MemoryFileSystemTest, public ::testing::WithParamInterface<SShareCase> {};

TEST_P(FileSharingTest, SecondOpenFollowsTheShareModes) {
  const SShareCase& c = GetParam();
  ASSERT_EQ(OpenStatus(u"/data/file.txt", c.firstAccess, c.firstShare, FileDisposition::kOpenExisting), Status::kOk);
  EXPECT_EQ(OpenStatus(u"/data/file.txt", c.secondAccess, c.secondShare, FileDisposition::kOpenExisting),
            c.expected);
}

constexpr auto kReadWrite = FileShare::kRead | FileShare::kWrite;

INSTANTIATE_TEST_SUITE_P(
    Table, FileSharingTest,
    ::testing::Values(
        SShareCase{"ReaderSharingNothingLocksOutReaders", FileAccess::kRead, FileShare::kNone, FileAccess::kRead,
                   kReadWrite, Status::kSharingViolation},
        SShareCase{"ReadersSharingReadCoexist", FileAccess::kRead, FileShare::kRead, FileAccess::kRead,
                   FileShare::kRead, Status::kOk},
        SShareCase{"ExclusiveNewReaderIsRefusedBesideAReader", FileAccess::kRead, kReadWrite, FileAccess::kRead,
                   FileShare::kNone, Status::kSharingViolation},
        SShareCase{"WriterNotSharingWriteLocksOutWriters", FileAccess::kWrite, FileShare::kRead, FileAccess::kWrite,
                   kReadWrite, Status::kSharingViolation},
        SShareCase{"WritersSharingWriteCoexist", FileAccess::kWrite, FileShare::kWrite, FileAccess::kWrite,
                   FileShare::kWrite, Status::kOk},
        SShareCase{"ReaderMustShareWriteBesideAWriter", FileAccess::kWrite, FileShare::kRead, FileAccess::kRead,
                   FileShare::kRead, Status::kSharingViolation},
        SShareCase{"ReaderSharingWriteMayReadBesideAWriter", FileAccess::kWrite, FileShare::kRead, FileAccess::kRead,
                   kReadWrite, Status::kOk},
        SShareCase{"WriterIsRefusedByAReaderSharingOnlyRead", FileAccess::kRead, FileShare::kRead, FileAccess::kWrite,
                   kReadWrite, Status::kSharingViolation},
        SShareCase{"DeleteSharingDoesNotShareReading", FileAccess::kRead, FileShare::kDelete, FileAccess::kRead,
                   kReadWrite, Status::kSharingViolation}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoryFileSystemTest, ClosingAHandleLiftsItsLock) {
  auto file = m_files.OpenFile(u"/data/file.txt", FileAccess::kRead, FileShare::kNone, FileDisposition::kOpenExisting,
                               nullptr);
  ASSERT_TRUE(file);
  EXPECT_EQ(OpenStatus(u"/data/file.txt", FileAccess::kRead, kReadWrite, FileDisposition::kOpenExisting),
            Status::kSharingViolation);
  file.reset();
  EXPECT_EQ(OpenStatus(u"/data/file.txt", FileAccess::kRead, kReadWrite, FileDisposition::kOpenExisting),
            Status::kOk);
  EXPECT_EQ(m_files.OpenHandleCount(u"/data/file.txt"), 1u);
}

struct SDispositionCase {
  const char* name;
  bool exists;
  FileDisposition disposition;
  FileAccess access;
  Status expected;
  std::size_t sizeAfter;  // of the file once opened (0 when it does not exist)
};

class FileDispositionTest : public MemoryFileSystemTest, public ::testing::WithParamInterface<SDispositionCase> {};

TEST_P(FileDispositionTest, OpensCreatesOrEmptiesAsTold) {
  const SDispositionCase& c = GetParam();
  const std::u16string path = c.exists ? u"/data/file.txt" : u"/data/new.txt";
  EXPECT_EQ(OpenStatus(path, c.access, FileShare::kNone, c.disposition), c.expected);
  const auto bytes = m_files.FileBytes(path);
  EXPECT_EQ(bytes ? bytes->size() : 0u, c.sizeAfter);
  EXPECT_EQ(bytes.has_value(), c.exists || c.expected == Status::kOk);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileDispositionTest,
    ::testing::Values(
        SDispositionCase{"CreateAlwaysEmptiesAnExistingFile", true, FileDisposition::kCreateAlways, FileAccess::kWrite,
                         Status::kOk, 0},
        SDispositionCase{"CreateAlwaysCreates", false, FileDisposition::kCreateAlways, FileAccess::kWrite, Status::kOk,
                         0},
        SDispositionCase{"CreateNewRefusesAnExistingFile", true, FileDisposition::kCreateNew, FileAccess::kWrite,
                         Status::kAlreadyExists, 5},
        SDispositionCase{"OpenExistingKeepsTheContent", true, FileDisposition::kOpenExisting, FileAccess::kReadWrite,
                         Status::kOk, 5},
        SDispositionCase{"OpenExistingNeedsTheFile", false, FileDisposition::kOpenExisting, FileAccess::kRead,
                         Status::kNotFound, 0},
        SDispositionCase{"OpenAlwaysKeepsTheContent", true, FileDisposition::kOpenAlways, FileAccess::kWrite,
                         Status::kOk, 5},
        SDispositionCase{"OpenAlwaysCreates", false, FileDisposition::kOpenAlways, FileAccess::kRead, Status::kOk, 0},
        SDispositionCase{"TruncateExistingEmpties", true, FileDisposition::kTruncateExisting, FileAccess::kWrite,
                         Status::kOk, 0},
        SDispositionCase{"TruncateExistingNeedsTheFile", false, FileDisposition::kTruncateExisting, FileAccess::kWrite,
                         Status::kNotFound, 0},
        SDispositionCase{"TruncateExistingNeedsWriteAccess", true, FileDisposition::kTruncateExisting,
                         FileAccess::kRead, Status::kInvalidArgument, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoryFileSystemTest, PathsNeedTheirFoldersAndIgnoreLetterCase) {
  EXPECT_EQ(OpenStatus(u"/missing/file.txt", FileAccess::kWrite, FileShare::kNone, FileDisposition::kCreateAlways),
            Status::kPathNotFound);
  EXPECT_EQ(OpenStatus(u"/data", FileAccess::kRead, FileShare::kNone, FileDisposition::kOpenExisting),
            Status::kAccessDenied);
  EXPECT_EQ(OpenStatus(u"", FileAccess::kRead, FileShare::kNone, FileDisposition::kOpenExisting),
            Status::kPathNotFound);
  EXPECT_EQ(OpenStatus(u"/DATA/File.TXT", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting),
            Status::kOk);
  ASSERT_EQ(m_files.SetCurrentFolder(u"/Data"), Status::kOk);
  EXPECT_EQ(m_files.CurrentFolder(), u"/Data");
  EXPECT_EQ(OpenStatus(u"file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting),
            Status::kOk);
}

TEST_F(MemoryFileSystemTest, ReadsWritesSeeksAndTruncates) {
  auto file = m_files.OpenFile(u"/data/file.txt", FileAccess::kReadWrite, FileShare::kNone,
                               FileDisposition::kOpenExisting, nullptr);
  ASSERT_TRUE(file);
  std::uint64_t position = 0;
  ASSERT_EQ(file->Seek(8, os::SeekOrigin::kBegin, &position), Status::kOk);
  std::size_t written = 0;
  ASSERT_EQ(file->Write(Bytes("ab"), written), Status::kOk);  // past the end: the gap reads as zeros
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(*m_files.FileBytes(u"/data/file.txt"), Content(std::string("hello\0\0\0ab", 10)));

  std::array<std::byte, 4> buffer{};
  std::size_t read = 0;
  ASSERT_EQ(file->Seek(-3, os::SeekOrigin::kEnd, &position), Status::kOk);
  EXPECT_EQ(position, 7u);
  ASSERT_EQ(file->Read(buffer, read), Status::kOk);
  EXPECT_EQ(read, 3u);
  ASSERT_EQ(file->Read(buffer, read), Status::kOk);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(file->Seek(-11, os::SeekOrigin::kCurrent), Status::kInvalidArgument);

  ASSERT_EQ(file->Seek(2, os::SeekOrigin::kBegin), Status::kOk);
  ASSERT_EQ(file->Truncate(), Status::kOk);
  std::uint64_t size = 0;
  ASSERT_EQ(file->Size(size), Status::kOk);
  EXPECT_EQ(size, 2u);

  auto reader = m_files.OpenFile(u"/data/other.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenAlways,
                                 nullptr);
  EXPECT_EQ(reader->Write(Bytes("x"), written), Status::kAccessDenied);
}

TEST_F(MemoryFileSystemTest, CopyNeverOverwrites) {
  m_files.PutFile(u"/data/old.txt", Content("old"));
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/file.txt", u"/data/old.txt"), Status::kAlreadyExists);
  EXPECT_EQ(*m_files.FileBytes(u"/data/old.txt"), Content("old"));
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/file.txt", u"/data/copy.txt"), Status::kOk);
  EXPECT_EQ(*m_files.FileBytes(u"/data/copy.txt"), Content("hello"));
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/copy.txt", u"/data/file.txt"), Status::kAlreadyExists);
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/missing.txt", u"/data/x.txt"), Status::kNotFound);
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/file.txt", u"/nowhere/x.txt"), Status::kPathNotFound);
}

TEST_F(MemoryFileSystemTest, CopyFollowsTheShareModesOfOpenHandles) {
  auto writer = m_files.OpenFile(u"/data/file.txt", FileAccess::kWrite, FileShare::kRead,
                                 FileDisposition::kOpenExisting, nullptr);
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/file.txt", u"/data/copy.txt"), Status::kSharingViolation);
  writer.reset();
  auto reader = m_files.OpenFile(u"/data/file.txt", FileAccess::kRead, FileShare::kRead,
                                 FileDisposition::kOpenExisting, nullptr);
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/file.txt", u"/data/copy.txt"), Status::kOk);
}

TEST_F(MemoryFileSystemTest, FoldersAreMadeOneLevelAtATime) {
  EXPECT_EQ(m_files.CreateFolder(u"/a/b"), Status::kPathNotFound);
  EXPECT_EQ(m_files.CreateFolder(u"/a"), Status::kOk);
  EXPECT_EQ(m_files.CreateFolder(u"/A/b/"), Status::kOk);
  EXPECT_EQ(m_files.CreateFolder(u"/a/B"), Status::kAlreadyExists);
  EXPECT_EQ(m_files.CreateFolder(u"/data/file.txt"), Status::kAlreadyExists);  // a file is in the way
  EXPECT_TRUE(m_files.FolderExists(u"/a/b/"));
  EXPECT_FALSE(m_files.FolderExists(u"/data/file.txt"));
  EXPECT_EQ(m_files.SetCurrentFolder(u"/data/file.txt"), Status::kNotFound);
  EXPECT_EQ(m_files.RemoveFolder(u"/a"), Status::kNotEmpty);
  EXPECT_EQ(m_files.RemoveFolder(u"/a/b"), Status::kOk);
  EXPECT_EQ(m_files.RemoveFolder(u"/a"), Status::kOk);
  EXPECT_FALSE(m_files.FolderExists(u"/a"));
}

TEST_F(MemoryFileSystemTest, RemovingAFileNeedsEveryHandleToShareDelete) {
  auto sharing = m_files.OpenFile(u"/data/file.txt", FileAccess::kRead, FileShare::kRead | FileShare::kDelete,
                                  FileDisposition::kOpenExisting, nullptr);
  auto locking = m_files.OpenFile(u"/data/file.txt", FileAccess::kRead, FileShare::kRead,
                                  FileDisposition::kOpenExisting, nullptr);
  EXPECT_EQ(m_files.RemoveFile(u"/data/file.txt"), Status::kSharingViolation);
  locking.reset();
  EXPECT_EQ(m_files.RemoveFile(u"/data/file.txt"), Status::kOk);
  EXPECT_FALSE(m_files.FileExists(u"/data/file.txt"));
  std::array<std::byte, 5> buffer{};
  std::size_t read = 0;
  EXPECT_EQ(sharing->Read(buffer, read), Status::kOk);  // an open handle keeps reading the removed file
  EXPECT_EQ(read, 5u);
}

TEST_F(MemoryFileSystemTest, InjectedFailures) {
  m_files.DenyAccess(u"/data/file.txt", FileAccess::kWrite);
  EXPECT_EQ(OpenStatus(u"/data/file.txt", FileAccess::kReadWrite, FileShare::kRead, FileDisposition::kOpenExisting),
            Status::kAccessDenied);
  EXPECT_EQ(OpenStatus(u"/data/file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting),
            Status::kOk);

  m_files.FailFileCreation(u"/data/new.txt");
  EXPECT_EQ(OpenStatus(u"/data/new.txt", FileAccess::kWrite, FileShare::kNone, FileDisposition::kCreateAlways),
            Status::kAccessDenied);
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/file.txt", u"/data/new.txt"), Status::kAccessDenied);

  m_files.FailFolderCreation(u"/data/sub");
  EXPECT_EQ(m_files.CreateFolder(u"/data/sub"), Status::kAccessDenied);

  m_files.PutFolder(u"/locked");
  m_files.FailEnteringFolder(u"/locked");
  EXPECT_EQ(m_files.SetCurrentFolder(u"/locked"), Status::kAccessDenied);
  EXPECT_EQ(m_files.CurrentFolder(), u"/");
}

TEST_F(MemoryFileSystemTest, DiskFullWritesWhatFitsAndFails) {
  m_files.SetDiskFullAt(u"/data/report.txt", 6);
  auto file = m_files.OpenFile(u"/data/report.txt", FileAccess::kWrite, FileShare::kNone,
                               FileDisposition::kCreateAlways, nullptr);
  std::size_t written = 0;
  EXPECT_EQ(file->Write(Bytes("abcd"), written), Status::kOk);
  EXPECT_EQ(file->Write(Bytes("efgh"), written), Status::kDiskFull);
  EXPECT_EQ(written, 2u);
  EXPECT_EQ(*m_files.FileBytes(u"/data/report.txt"), Content("abcdef"));
  file.reset();
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/report.txt", u"/data/copy.txt"), Status::kOk);
  m_files.SetDiskFullAt(u"/data/small.txt", 3);
  EXPECT_EQ(m_files.CopyFileNoOverwrite(u"/data/report.txt", u"/data/small.txt"), Status::kDiskFull);
  EXPECT_FALSE(m_files.FileExists(u"/data/small.txt"));
}

TEST_F(MemoryFileSystemTest, ReadFailureReadsWhatComesBeforeIt) {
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

TEST_F(MemoryFileSystemTest, ReplaceMovesTheFileOverTheTarget) {
  m_files.PutFile(u"/data/new.txt", Content("fresh"));
  EXPECT_EQ(m_files.ReplaceFile(u"/data/new.txt", u"/data/FILE.txt"), Status::kOk);
  EXPECT_FALSE(m_files.FileExists(u"/data/new.txt"));
  EXPECT_EQ(*m_files.FileBytes(u"/data/file.txt"), Content("fresh"));
  EXPECT_EQ(m_files.ReplaceFile(u"/data/file.txt", u"/data/moved.txt"), Status::kOk);  // no target yet
  EXPECT_EQ(*m_files.FileBytes(u"/data/moved.txt"), Content("fresh"));
  EXPECT_EQ(m_files.ReplaceFile(u"/data/file.txt", u"/data/moved.txt"), Status::kNotFound);
  EXPECT_EQ(m_files.ReplaceFile(u"/data/moved.txt", u"/nowhere/moved.txt"), Status::kPathNotFound);
}

TEST_F(MemoryFileSystemTest, ReplaceNeedsBothFilesRemovable) {
  m_files.PutFile(u"/data/new.txt", Content("fresh"));
  auto target = m_files.OpenFile(u"/data/file.txt", FileAccess::kRead, FileShare::kRead,
                                 FileDisposition::kOpenExisting, nullptr);
  EXPECT_EQ(m_files.ReplaceFile(u"/data/new.txt", u"/data/file.txt"), Status::kSharingViolation);
  target.reset();
  auto source = m_files.OpenFile(u"/data/new.txt", FileAccess::kRead, FileShare::kRead,
                                 FileDisposition::kOpenExisting, nullptr);
  EXPECT_EQ(m_files.ReplaceFile(u"/data/new.txt", u"/data/file.txt"), Status::kSharingViolation);
  source.reset();
  m_files.DenyAccess(u"/data/file.txt", FileAccess::kWrite);
  EXPECT_EQ(m_files.ReplaceFile(u"/data/new.txt", u"/data/file.txt"), Status::kAccessDenied);
  EXPECT_EQ(*m_files.FileBytes(u"/data/file.txt"), Content("hello"));
  m_files.PutFolder(u"/data/sub");
  EXPECT_EQ(m_files.ReplaceFile(u"/data/new.txt", u"/data/sub"), Status::kAccessDenied);
}

}  // namespace
}  // namespace solvane::sim

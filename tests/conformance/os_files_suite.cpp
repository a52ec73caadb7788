/*
 * Holds an os adapter to Windows' answers about opening, sharing, copying, replacing and removing
 * files and folders. The fixture makes a world for each test, and its helpers turn plain names
 * into paths in that world's folder, write a file whole or read it back. Expected statuses are
 * written as Windows gives them; Shared, MissingFolder and direct looks at the divergences adjust
 * them for adapters that declare otherwise. Open handles are the state that matters: a lock lasts
 * as long as its pointer, so the places where handles are reset are part of each test.
 */
#include "conformance/os_files_suite.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace solvane::conformance {

using os::FileAccess;
using os::FileDisposition;
using os::FileShare;
using os::SeekOrigin;
using os::Status;

namespace {

// The span points into the string and owns nothing. A temporary, as in Bytes("hello"), lives until
// the end of the full expression, long enough for the Write it is passed to but not for storing
// the span.
std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

// Takes the length from the span, so zero bytes inside the data are kept.
std::string Text(std::span<const std::byte> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A-Z folded: an adapter that ignores case keeps a name as it was written but need not report it so.
std::u16string Lower(std::u16string text) {
  for (char16_t& ch : text) {
    if (ch >= u'A' && ch <= u'Z') ch = static_cast<char16_t>(ch - u'A' + u'a');
  }
  return text;
}

// Gives another spelling of the same path, for adapters that ignore case. Only a-z changes;
// separators, digits and other letters stay.
std::u16string Upper(std::u16string text) {
  for (char16_t& ch : text) {
    if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - u'a' + u'A');
  }
  return text;
}

// A share mode, not to be confused with FileAccess::kReadWrite. It leaves out delete sharing, so a
// handle opened with it still blocks removal.
constexpr auto kReadWrite = FileShare::kRead | FileShare::kWrite;

}  // namespace

// GoogleTest constructs the fixture anew for each test and each adapter, so no test sees another's
// world object.
OsFilesConformanceTest::OsFilesConformanceTest() : m_spWorld(GetParam().make()) {}

// Plain joining: the world's folder must end with its separator, which the test of the current
// folder relies on as well.
std::u16string OsFilesConformanceTest::Path(std::u16string_view name) const {
  return m_spWorld->Folder() + std::u16string(name);
}

// The folder need not exist; the tests use this to build paths through missing ones.
std::u16string OsFilesConformanceTest::Path(std::u16string_view folder, std::u16string_view name) const {
  return Path(folder) + m_spWorld->Os().Separator() + std::u16string(name);
}

// The caller owns the handle, and letting the pointer go closes it and lifts its lock. A refused
// open gives a null pointer, with the reason in the status.
std::unique_ptr<os::File> OsFilesConformanceTest::Open(std::u16string_view name, FileAccess access,
                                                       os::FileShareMode share, FileDisposition disposition,
                                                       Status* status) {
  return Os().OpenFile(Path(name), access, share, disposition, status);
}

// Replaces earlier content. It shares nothing, so under share modes other handles to the file must
// be closed first. The file is closed again on return. A failed assertion leaves only this helper,
// and the calling test goes on.
void OsFilesConformanceTest::Put(std::u16string_view name, const std::string& content) {
  auto file = Open(name, FileAccess::kWrite, FileShare::kNone, FileDisposition::kCreateAlways);
  ASSERT_TRUE(file);
  std::size_t nWritten = 0;
  ASSERT_EQ(file->Write(Bytes(content), nWritten), Status::kOk);
}

// Gives "<missing>" whenever the open fails, not just for an absent file: a handle still held
// without read sharing has the same effect under share modes.
std::string OsFilesConformanceTest::Content(std::u16string_view name) {
  auto file = Open(name, FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
  if (!file) return "<missing>";
  std::string strContent;
  std::array<std::byte, 256> buffer{};
  // Starts at 1 only to enter the loop, and a read of 0 bytes ends it. A file of 300 bytes takes
  // reads of 256, 44 and 0.
  for (std::size_t nRead = 1; nRead != 0;) {
    EXPECT_EQ(file->Read(buffer, nRead), Status::kOk);
    strContent += Text(std::span(buffer).first(nRead));
  }
  return strContent;
}

// An adapter without share modes lets every such call succeed, so Windows' refusal turns into kOk.
Status OsFilesConformanceTest::Shared(Status windowsStatus) const {
  return Divergences().bNoShareModes ? Status::kOk : windowsStatus;
}

// Meant for a path whose parent folder is absent; a missing file in an existing folder is
// kNotFound for every adapter.
Status OsFilesConformanceTest::MissingFolder() const {
  return Divergences().bMissingFolderIsNotFound ? Status::kNotFound : Status::kPathNotFound;
}

// Becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
std::string AdapterName(const ::testing::TestParamInfo<SOsAdapter>& info) { return info.param.name; }

void PrintTo(const SOsAdapter& adapter, std::ostream* out) { *out << adapter.name; }

namespace {

// Two opens of one existing file, the second made while the first handle is still held.
struct SShareCase {
  const char* name;
  FileAccess firstAccess;
  os::FileShareMode firstShare;
  FileAccess secondAccess;
  os::FileShareMode secondShare;
  Status expected;  // Windows' answer to the second open
};

// Permission has to hold both ways: each handle's share mode must allow the other's access. Take a
// writer that shares reading: a reader sharing only reading is refused, because it does not allow
// the writer already there; with write sharing added it gets in.
constexpr SShareCase kShareCases[] = {
    {"ReaderSharingNothingLocksOutReaders", FileAccess::kRead, FileShare::kNone, FileAccess::kRead, kReadWrite,
     Status::kSharingViolation},
    {"ReadersSharingReadCoexist", FileAccess::kRead, FileShare::kRead, FileAccess::kRead, FileShare::kRead,
     Status::kOk},
    {"ExclusiveNewReaderIsRefusedBesideAReader", FileAccess::kRead, kReadWrite, FileAccess::kRead, FileShare::kNone,
     Status::kSharingViolation},
    {"WriterNotSharingWriteLocksOutWriters", FileAccess::kWrite, FileShare::kRead, FileAccess::kWrite, kReadWrite,
     Status::kSharingViolation},
    {"WritersSharingWriteCoexist", FileAccess::kWrite, FileShare::kWrite, FileAccess::kWrite, FileShare::kWrite,
     Status::kOk},
    {"ReaderMustShareWriteBesideAWriter", FileAccess::kWrite, FileShare::kRead, FileAccess::kRead, FileShare::kRead,
     Status::kSharingViolation},
    {"ReaderNotSharingWriteIsRefusedBesideAWriterSharingBoth", FileAccess::kWrite, kReadWrite, FileAccess::kRead,
     FileShare::kRead, Status::kSharingViolation},
    {"ReaderSharingWriteMayReadBesideAWriter", FileAccess::kWrite, FileShare::kRead, FileAccess::kRead, kReadWrite,
     Status::kOk},
    {"WriterAndReaderSharingBothCoexist", FileAccess::kWrite, kReadWrite, FileAccess::kRead, kReadWrite, Status::kOk},
    {"WriterIsRefusedByAReaderSharingOnlyRead", FileAccess::kRead, FileShare::kRead, FileAccess::kWrite, kReadWrite,
     Status::kSharingViolation},
    {"NothingOpensBesideAWriterSharingNothing", FileAccess::kWrite, FileShare::kNone, FileAccess::kRead, kReadWrite,
     Status::kSharingViolation},
    {"DeleteSharingDoesNotShareReading", FileAccess::kRead, FileShare::kDelete, FileAccess::kRead, kReadWrite,
     Status::kSharingViolation},
};

TEST_P(OsFilesConformanceTest, SecondOpenFollowsTheShareModes) {
  Put(u"file.txt", "hello");
  for (const SShareCase& c : kShareCases) {
    SCOPED_TRACE(c.name);
    // Starts at a value no case expects, so an open that leaves the status unset cannot pass for a
    // success.
    Status status = Status::kAlreadyExists;
    auto first = Open(u"file.txt", c.firstAccess, c.firstShare, FileDisposition::kOpenExisting, &status);
    ASSERT_EQ(status, Status::kOk);
    auto second = Open(u"file.txt", c.secondAccess, c.secondShare, FileDisposition::kOpenExisting, &status);
    EXPECT_EQ(status, Shared(c.expected));
    // The pointer and the status must agree. Both handles close at the end of the pass, so the
    // next case starts without locks.
    EXPECT_EQ(static_cast<bool>(second), status == Status::kOk);
  }
}

TEST_P(OsFilesConformanceTest, ClosingAHandleLiftsItsLock) {
  Put(u"file.txt", "hello");
  auto file = Open(u"file.txt", FileAccess::kRead, FileShare::kNone, FileDisposition::kOpenExisting);
  ASSERT_TRUE(file);
  Status status = Status::kOk;
  // Without share modes this open succeeds and yields a real handle, so it is let go below along
  // with the first.
  auto refused = Open(u"file.txt", FileAccess::kRead, kReadWrite, FileDisposition::kOpenExisting, &status);
  EXPECT_EQ(status, Shared(Status::kSharingViolation));
  refused.reset();
  file.reset();
  // The handle is a temporary and closes at the end of this statement.
  EXPECT_TRUE(Open(u"file.txt", FileAccess::kRead, kReadWrite, FileDisposition::kOpenExisting, &status));
  EXPECT_EQ(status, Status::kOk);
}

// One open with a disposition, against a file that does or does not exist beforehand.
struct SDispositionCase {
  const char* name;
  bool bExists;  // with the content "old"
  FileDisposition disposition;
  FileAccess access;
  Status expected;
  const char* contentAfter;  // once the handle is closed
};

// A refused open must leave things as they were: "old" stays, and a missing file is not created.
// Truncating without write access is refused as an invalid argument, not as denied access.
constexpr SDispositionCase kDispositionCases[] = {
    {"CreateAlwaysEmptiesAnExistingFile", true, FileDisposition::kCreateAlways, FileAccess::kWrite, Status::kOk, ""},
    {"CreateAlwaysCreates", false, FileDisposition::kCreateAlways, FileAccess::kWrite, Status::kOk, ""},
    {"CreateNewRefusesAnExistingFile", true, FileDisposition::kCreateNew, FileAccess::kWrite, Status::kAlreadyExists,
     "old"},
    {"CreateNewCreates", false, FileDisposition::kCreateNew, FileAccess::kReadWrite, Status::kOk, ""},
    {"OpenExistingKeepsTheContent", true, FileDisposition::kOpenExisting, FileAccess::kReadWrite, Status::kOk, "old"},
    {"OpenExistingNeedsTheFile", false, FileDisposition::kOpenExisting, FileAccess::kRead, Status::kNotFound,
     "<missing>"},
    {"OpenAlwaysKeepsTheContent", true, FileDisposition::kOpenAlways, FileAccess::kWrite, Status::kOk, "old"},
    {"OpenAlwaysCreates", false, FileDisposition::kOpenAlways, FileAccess::kRead, Status::kOk, ""},
    {"TruncateExistingEmpties", true, FileDisposition::kTruncateExisting, FileAccess::kWrite, Status::kOk, ""},
    {"TruncateExistingNeedsTheFile", false, FileDisposition::kTruncateExisting, FileAccess::kReadWrite,
     Status::kNotFound, "<missing>"},
    {"TruncateExistingNeedsWriteAccess", true, FileDisposition::kTruncateExisting, FileAccess::kRead,
     Status::kInvalidArgument, "old"},
};

TEST_P(OsFilesConformanceTest, OpensCreatesOrEmptiesAsTold) {
  for (const SDispositionCase& c : kDispositionCases) {
    SCOPED_TRACE(c.name);
    const std::u16string strName = u"file.txt";
    // Clears what the case before left behind. The status is ignored, since on the first pass
    // there is nothing to remove.
    Os().RemoveFile(Path(strName));
    if (c.bExists) Put(strName, "old");
    Status status = Status::kAlreadyExists;
    auto file = Open(strName, c.access, FileShare::kNone, c.disposition, &status);
    EXPECT_EQ(status, c.expected);
    EXPECT_EQ(static_cast<bool>(file), c.expected == Status::kOk);
    // The handle shares nothing, so Content could not open the file under share modes until it is
    // closed.
    file.reset();
    EXPECT_EQ(Content(strName), c.contentAfter);
  }
}

TEST_P(OsFilesConformanceTest, PathsNeedTheirFolders) {
  Put(u"file.txt", "hello");
  Status status = Status::kOk;
  EXPECT_FALSE(Os().OpenFile(Path(u"missing", u"file.txt"), FileAccess::kRead, FileShare::kRead,
                             FileDisposition::kOpenExisting, &status));
  EXPECT_EQ(status, MissingFolder());
  // Even a disposition that creates files does not create the folders above them.
  EXPECT_FALSE(Os().OpenFile(Path(u"missing", u"file.txt"), FileAccess::kWrite, FileShare::kNone,
                             FileDisposition::kCreateAlways, &status));
  EXPECT_EQ(status, MissingFolder());
  // Passed without Path, which would turn the empty name into the world's folder.
  EXPECT_FALSE(Os().OpenFile(u"", FileAccess::kRead, FileShare::kNone, FileDisposition::kOpenExisting, &status));
  EXPECT_EQ(status, Status::kPathNotFound);

  ASSERT_EQ(Os().CreateFolder(Path(u"sub")), Status::kOk);
  // Windows denies opening a folder as a file; adapters that open folders for reading declare it.
  auto folder = Open(u"sub", FileAccess::kRead, FileShare::kNone, FileDisposition::kOpenExisting, &status);
  EXPECT_EQ(status, Divergences().bFoldersOpenForReading ? Status::kOk : Status::kAccessDenied);
  EXPECT_FALSE(Open(u"sub", FileAccess::kWrite, FileShare::kNone, FileDisposition::kOpenExisting, &status));
  EXPECT_EQ(status, Status::kAccessDenied) << "a folder is never written as a file";
}

TEST_P(OsFilesConformanceTest, NamesIgnoreLetterCaseUnlessTheAdapterKeepsIt) {
  Put(u"file.txt", "hello");
  Status status = Status::kOk;
  auto file = Open(u"FILE.TXT", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting, &status);
  EXPECT_EQ(status, Divergences().bCaseSensitiveNames ? Status::kNotFound : Status::kOk);
  // Opened without delete sharing, this handle would block the replacement below.
  file.reset();

  Put(u"new.txt", "fresh");
  // Where case is ignored this replaces file.txt, which then reads "fresh". Where it is kept,
  // File.TXT becomes a second file and file.txt still reads "hello".
  EXPECT_EQ(Os().ReplaceFile(Path(u"new.txt"), Path(u"File.TXT")), Status::kOk);
  EXPECT_EQ(Content(u"file.txt"), Divergences().bCaseSensitiveNames ? "hello" : "fresh");
}

TEST_P(OsFilesConformanceTest, RelativePathsStartAtTheCurrentFolder) {
  Put(u"file.txt", "hello");
  // Kept to be restored at the end: on common systems the current folder belongs to the whole
  // process, so a change would outlast this test.
  const std::u16string strBefore = Os().CurrentFolder();
  ASSERT_FALSE(strBefore.empty());
  ASSERT_EQ(Os().SetCurrentFolder(Folder()), Status::kOk);
  const std::u16string strNow = Os().CurrentFolder();
  // Folder() ends with a separator of one character, and CurrentFolder() reports the path without
  // it.
  const std::u16string strExpected = Folder().substr(0, Folder().size() - 1);
  if (Divergences().bCaseSensitiveNames) {
    EXPECT_EQ(strNow, strExpected) << "reported without its final separator";
  } else {
    EXPECT_EQ(Lower(strNow), Lower(strExpected)) << "reported without its final separator";
  }
  EXPECT_TRUE(Os().OpenFile(u"file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting));

  // Only failure is required here; which status an adapter gives is left open.
  EXPECT_NE(Os().SetCurrentFolder(Path(u"missing")), Status::kOk);
  EXPECT_NE(Os().SetCurrentFolder(Path(u"file.txt")), Status::kOk) << "a file is not a folder";
  EXPECT_EQ(Os().CurrentFolder(), strNow) << "a failed change keeps the folder";
  EXPECT_EQ(Os().SetCurrentFolder(strBefore), Status::kOk);
}

TEST_P(OsFilesConformanceTest, ReadsWritesSeeksAndTruncates) {
  auto file = Open(u"data.bin", FileAccess::kReadWrite, FileShare::kNone, FileDisposition::kCreateNew);
  ASSERT_TRUE(file);
  std::size_t nWritten = 0;
  ASSERT_EQ(file->Write(Bytes("hello"), nWritten), Status::kOk);
  EXPECT_EQ(nWritten, 5u);
  std::uint64_t nPosition = 0;
  // Seeking alone does not lengthen the file. The write of two bytes at 8 does: 5 bytes of text, a
  // gap at 5 to 7, then "ab", 10 bytes in all.
  ASSERT_EQ(file->Seek(8, SeekOrigin::kBegin, &nPosition), Status::kOk) << "past the end is allowed";
  EXPECT_EQ(nPosition, 8u);
  ASSERT_EQ(file->Write(Bytes("ab"), nWritten), Status::kOk);
  EXPECT_EQ(nWritten, 2u);

  std::array<std::byte, 16> buffer{};
  std::size_t nRead = 0;
  // Five back from the end at 10 is position 5, the start of the gap. The read then gives 5 bytes
  // though the buffer holds 16; a short read is not an error.
  ASSERT_EQ(file->Seek(-5, SeekOrigin::kEnd, &nPosition), Status::kOk);
  EXPECT_EQ(nPosition, 5u);
  ASSERT_EQ(file->Read(buffer, nRead), Status::kOk);
  // The explicit length 5 is needed, as a plain literal would end at its first zero.
  EXPECT_EQ(Text(std::span(buffer).first(nRead)), std::string("\0\0\0ab", 5)) << "the gap reads as zeros";
  ASSERT_EQ(file->Read(buffer, nRead), Status::kOk);
  EXPECT_EQ(nRead, 0u) << "a read at the end gives nothing";
  // The position is 10 after reading to the end, so -11 would land at -1, before the start of the
  // file.
  EXPECT_EQ(file->Seek(-11, SeekOrigin::kCurrent), Status::kInvalidArgument);
  EXPECT_EQ(file->Seek(-1, SeekOrigin::kBegin), Status::kInvalidArgument);

  ASSERT_EQ(file->Seek(2, SeekOrigin::kBegin), Status::kOk);
  // Cuts at the current position, so seeking to 2 first leaves "he".
  ASSERT_EQ(file->Truncate(), Status::kOk);
  std::uint64_t nSize = 0;
  ASSERT_EQ(file->Size(nSize), Status::kOk);
  EXPECT_EQ(nSize, 2u);
  file.reset();
  EXPECT_EQ(Content(u"data.bin"), "he");

  auto reader = Open(u"data.bin", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Write(Bytes("x"), nWritten), Status::kAccessDenied);
}

TEST_P(OsFilesConformanceTest, CopyNeverOverwrites) {
  Put(u"from.txt", "new");
  EXPECT_EQ(Os().CopyFileNoOverwrite(Path(u"from.txt"), Path(u"to.txt")), Status::kOk);
  EXPECT_EQ(Content(u"to.txt"), "new");
  Put(u"to.txt", "kept");
  EXPECT_EQ(Os().CopyFileNoOverwrite(Path(u"from.txt"), Path(u"to.txt")), Status::kAlreadyExists);
  EXPECT_EQ(Content(u"to.txt"), "kept");
  // Both files exist by now, so the copy is refused in this direction too, and neither content
  // changes.
  EXPECT_EQ(Os().CopyFileNoOverwrite(Path(u"to.txt"), Path(u"from.txt")), Status::kAlreadyExists);
  EXPECT_EQ(Content(u"from.txt"), "new");
  EXPECT_EQ(Os().CopyFileNoOverwrite(Path(u"missing.txt"), Path(u"other.txt")), Status::kNotFound);
  EXPECT_EQ(Content(u"other.txt"), "<missing>");
  EXPECT_EQ(Os().CopyFileNoOverwrite(Path(u"from.txt"), Path(u"nowhere", u"x.txt")), MissingFolder());
}

TEST_P(OsFilesConformanceTest, CopyFollowsTheShareModesOfOpenHandles) {
  Put(u"file.txt", "hello");
  auto writer = Open(u"file.txt", FileAccess::kWrite, FileShare::kRead, FileDisposition::kOpenExisting);
  ASSERT_TRUE(writer);
  // Windows' copy opens its source without sharing writing, which clashes with the open writer. An
  // adapter may differ by having no share modes at all or only in how its copy reads, so the
  // second divergence is asked first.
  EXPECT_EQ(Os().CopyFileNoOverwrite(Path(u"file.txt"), Path(u"copy.txt")),
            Divergences().bCopyReadsBesideAWriter ? Status::kOk : Shared(Status::kSharingViolation));
  writer.reset();
  // The copy exists only if the adapter allowed it, hence the ignored status. Left in place, it
  // would make the next copy fail with kAlreadyExists.
  Os().RemoveFile(Path(u"copy.txt"));
  auto reader = Open(u"file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
  EXPECT_EQ(Os().CopyFileNoOverwrite(Path(u"file.txt"), Path(u"copy.txt")), Status::kOk);
  EXPECT_EQ(Content(u"copy.txt"), "hello");
}

TEST_P(OsFilesConformanceTest, FoldersAreMadeOneLevelAtATimeAndRemovedOnlyWhenEmpty) {
  const std::u16string strFolder = Path(u"Tessaly Software");
  const std::u16string strChild = Path(u"Tessaly Software", u"child");
  EXPECT_FALSE(Os().FolderExists(strFolder));
  // The parent does not exist yet, and CreateFolder makes only the last level.
  EXPECT_EQ(Os().CreateFolder(strChild), MissingFolder());
  EXPECT_EQ(Os().CreateFolder(strFolder), Status::kOk);
  EXPECT_TRUE(Os().FolderExists(strFolder));
  EXPECT_TRUE(Os().FolderExists(strFolder + Os().Separator())) << "with its final separator";
  EXPECT_EQ(Os().CreateFolder(strFolder), Status::kAlreadyExists);
  EXPECT_EQ(Os().CreateFolder(strChild + Os().Separator()), Status::kOk) << "with its final separator";
  if (!Divergences().bCaseSensitiveNames) {
    // Upper changes the whole path, not just the last name, so this also needs the parent folders
    // to be found regardless of case.
    EXPECT_EQ(Os().CreateFolder(Upper(strChild)), Status::kAlreadyExists);
  }

  Put(u"file.txt", "hello");
  EXPECT_EQ(Os().CreateFolder(Path(u"file.txt")), Status::kAlreadyExists) << "a file is in the way";
  EXPECT_FALSE(Os().FolderExists(Path(u"file.txt"))) << "a file is not a folder";

  EXPECT_EQ(Os().RemoveFolder(strFolder), Status::kNotEmpty);
  EXPECT_EQ(Os().RemoveFolder(strChild), Status::kOk);
  // The handle closes with this statement and leaves an empty file, enough to keep the folder from
  // being removed.
  ASSERT_TRUE(Os().OpenFile(Path(u"Tessaly Software", u"file.txt"), FileAccess::kWrite, FileShare::kNone,
                            FileDisposition::kCreateNew));
  EXPECT_EQ(Os().RemoveFolder(strFolder), Status::kNotEmpty) << "a file in it";
  ASSERT_EQ(Os().RemoveFile(Path(u"Tessaly Software", u"file.txt")), Status::kOk);
  EXPECT_EQ(Os().RemoveFolder(strFolder), Status::kOk);
  EXPECT_FALSE(Os().FolderExists(strFolder));
}

TEST_P(OsFilesConformanceTest, RemovingAFileNeedsEveryHandleToShareDelete) {
  Put(u"file.txt", "hello");
  auto sharing = Open(u"file.txt", FileAccess::kRead, FileShare::kRead | FileShare::kDelete,
                      FileDisposition::kOpenExisting);
  auto locking = Open(u"file.txt", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
  ASSERT_TRUE(sharing && locking);
  // One handle without delete sharing is enough to refuse the removal, even though the other
  // allows it.
  EXPECT_EQ(Os().RemoveFile(Path(u"file.txt")), Shared(Status::kSharingViolation));
  locking.reset();
  // Without share modes the first call has already removed the file, so a second would find
  // nothing.
  if (!Divergences().bNoShareModes) {
    EXPECT_EQ(Os().RemoveFile(Path(u"file.txt")), Status::kOk);
  }

  std::array<std::byte, 8> buffer{};
  std::size_t nRead = 0;
  EXPECT_EQ(sharing->Read(buffer, nRead), Status::kOk);
  EXPECT_EQ(Text(std::span(buffer).first(nRead)), "hello") << "an open handle keeps reading the removed file";
  // On Windows a removed file goes away only when its last handle closes, so the check that it is
  // missing has to wait for this.
  sharing.reset();
  EXPECT_EQ(Content(u"file.txt"), "<missing>");
  EXPECT_EQ(Os().RemoveFile(Path(u"file.txt")), Status::kNotFound);
}

TEST_P(OsFilesConformanceTest, ReplaceMovesTheFileOverTheTarget) {
  Put(u"new.tmp", "new");
  EXPECT_EQ(Os().ReplaceFile(Path(u"new.tmp"), Path(u"target.dat")), Status::kOk) << "the target need not exist";
  EXPECT_EQ(Content(u"target.dat"), "new");
  // Written anew because the replacement moved the source away; it is no copy.
  Put(u"new.tmp", "newer");
  EXPECT_EQ(Os().ReplaceFile(Path(u"new.tmp"), Path(u"target.dat")), Status::kOk);
  EXPECT_EQ(Content(u"target.dat"), "newer");
  EXPECT_EQ(Content(u"new.tmp"), "<missing>");
  // With the source gone the call must fail before it touches the target, which still reads
  // "newer".
  EXPECT_EQ(Os().ReplaceFile(Path(u"new.tmp"), Path(u"target.dat")), Status::kNotFound);
  EXPECT_EQ(Content(u"target.dat"), "newer");
  EXPECT_EQ(Os().ReplaceFile(Path(u"target.dat"), Path(u"nowhere", u"target.dat")), MissingFolder());
}

TEST_P(OsFilesConformanceTest, ReplaceIsRefusedWhileEitherFileIsOpenWithoutDeleteSharing) {
  Put(u"target.dat", "old");
  Put(u"new.tmp", "new");
  auto target = Open(u"target.dat", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
  // With no locks to test, the replacement goes through despite the open target, and the rest does
  // not apply.
  if (Divergences().bNoShareModes) {
    EXPECT_EQ(Os().ReplaceFile(Path(u"new.tmp"), Path(u"target.dat")), Status::kOk);
    return;
  }
  // Any failure will do, as the status is not fixed for this case.
  EXPECT_NE(Os().ReplaceFile(Path(u"new.tmp"), Path(u"target.dat")), Status::kOk);
  // Closed so that in the second half the open source is the only thing that can block the
  // replacement.
  target.reset();
  EXPECT_EQ(Content(u"target.dat"), "old");
  auto source = Open(u"new.tmp", FileAccess::kRead, FileShare::kRead, FileDisposition::kOpenExisting);
  EXPECT_NE(Os().ReplaceFile(Path(u"new.tmp"), Path(u"target.dat")), Status::kOk);
  source.reset();
  EXPECT_EQ(Content(u"target.dat"), "old");
  EXPECT_EQ(Content(u"new.tmp"), "new");
}

TEST_P(OsFilesConformanceTest, ReplaceNeverPutsAFileInPlaceOfAFolder) {
  Put(u"new.tmp", "new");
  ASSERT_EQ(Os().CreateFolder(Path(u"sub")), Status::kOk);
  // Refused even though the folder is empty, and the source must stay where it was.
  EXPECT_EQ(Os().ReplaceFile(Path(u"new.tmp"), Path(u"sub")), Status::kAccessDenied);
  EXPECT_TRUE(Os().FolderExists(Path(u"sub")));
  EXPECT_EQ(Content(u"new.tmp"), "new");
}

}  // namespace
}  // namespace solvane::conformance

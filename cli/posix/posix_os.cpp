/*
 * Implements the program's operating system interface with POSIX calls. Paths arrive as UTF-16 and
 * are converted to UTF-8 for each call, and failures come back as os::Status values translated
 * from errno. OpenFile hands out CPosixFile objects that own their descriptors, and copying is
 * built on the same objects. The registry and shell calls have no counterpart here and give fixed
 * answers.
 */
#include "cli/posix/posix_os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>

#include "text/utf8.h"

namespace solvane::cli {
namespace {

std::string Native(std::u16string_view path) { return text::ToUtf8(path); }

// Reads errno, so it must be given the result of a system call directly, with no other call in
// between.
os::Status Outcome(int result) { return result == 0 ? os::Status::kOk : StatusOfErrno(errno); }

// The ShellExecute result for "no association": the front end opens nothing.
constexpr int kShellNoAssociation = 31;

class CPosixFile final : public os::File {
 public:
  // Takes ownership of an open descriptor, which the destructor closes; nothing else may close it.
  explicit CPosixFile(int fd) : m_fd(fd) {}
  ~CPosixFile() override { ::close(m_fd); }

  // At the end of the file this returns kOk with bytesRead 0. It may also return fewer bytes than
  // asked for, so callers have to loop.
  os::Status Read(std::span<std::byte> buffer, std::size_t& bytesRead) override {
    bytesRead = 0;
    for (;;) {
      const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
      if (n >= 0) {
        bytesRead = static_cast<std::size_t>(n);
        return os::Status::kOk;
      }
      // A signal that interrupts the call before any data arrives is no failure; the read is tried
      // again.
      if (errno != EINTR) return StatusOfErrno(errno);
    }
  }

  os::Status Write(std::span<const std::byte> data, std::size_t& bytesWritten) override {
    bytesWritten = 0;
    // write may take only part of the data, so the rest is offered again until all is written. On
    // failure bytesWritten still tells how much went out.
    while (bytesWritten < data.size()) {
      const ssize_t n = ::write(m_fd, data.data() + bytesWritten, data.size() - bytesWritten);
      if (n < 0) {
        if (errno == EINTR) continue;
        return StatusOfErrno(errno);
      }
      bytesWritten += static_cast<std::size_t>(n);
    }
    return os::Status::kOk;
  }

  os::Status Seek(std::int64_t offset, os::SeekOrigin origin, std::uint64_t* position) override {
    const int whence = origin == os::SeekOrigin::kBegin ? SEEK_SET : origin == os::SeekOrigin::kCurrent ? SEEK_CUR : SEEK_END;
    const off_t result = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (result < 0) return errno == EINVAL ? os::Status::kInvalidArgument : StatusOfErrno(errno);
    // Set only on success, and the caller may pass null when the new position is of no interest.
    if (position) *position = static_cast<std::uint64_t>(result);
    return os::Status::kOk;
  }

  os::Status Size(std::uint64_t& size) const override {
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) return StatusOfErrno(errno);
    size = static_cast<std::uint64_t>(info.st_size);
    return os::Status::kOk;
  }

  // Makes the file end at the current position: after a seek to 100, a file of 250 bytes keeps its
  // first 100. A position past the end lengthens the file instead.
  os::Status Truncate() override {
    const off_t position = ::lseek(m_fd, 0, SEEK_CUR);
    if (position < 0) return StatusOfErrno(errno);
    return Outcome(::ftruncate(m_fd, position));
  }

 private:
  int m_fd;
};

int OpenFlags(os::FileAccess access, os::FileDisposition disposition) {
  // O_CLOEXEC keeps the descriptor from leaking into programs this process may start.
  int flags = O_CLOEXEC;
  flags |= access == os::FileAccess::kRead ? O_RDONLY : access == os::FileAccess::kWrite ? O_WRONLY : O_RDWR;
  switch (disposition) {
    case os::FileDisposition::kCreateAlways:
      return flags | O_CREAT | O_TRUNC;
    case os::FileDisposition::kCreateNew:
      // O_EXCL makes the check and the creation one step, so an existing file gives EEXIST and is
      // left untouched.
      return flags | O_CREAT | O_EXCL;
    case os::FileDisposition::kOpenExisting:
      return flags;
    case os::FileDisposition::kOpenAlways:
      return flags | O_CREAT;
    case os::FileDisposition::kTruncateExisting:
      return flags | O_TRUNC;
  }
  return flags;
}

}  // namespace

// Call this only after a failure: it has no value for success, and even 0 would come out as
// kAccessDenied.
os::Status StatusOfErrno(int error) {
  switch (error) {
    // ENOENT is also what a missing parent folder gives, so kNotFound does not prove that the
    // folder exists.
    case ENOENT:
      return os::Status::kNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return os::Status::kPathNotFound;
    case EEXIST:
      return os::Status::kAlreadyExists;
    case ENOSPC:
    case EDQUOT:
      return os::Status::kDiskFull;
    case ENOTEMPTY:
      return os::Status::kNotEmpty;
    case EINVAL:
      return os::Status::kInvalidArgument;
    case EBUSY:
    case ETXTBSY:
      return os::Status::kSharingViolation;
    // Everything else ends here, from EACCES to an I/O error, so kAccessDenied does not always
    // mean missing rights.
    default:
      return os::Status::kAccessDenied;
  }
}

// Returns null on failure, with the reason in `status` if the caller passed one. The share mode
// has no effect here.
std::unique_ptr<os::File> CPosixOs::OpenFile(std::u16string_view path, os::FileAccess access, os::FileShareMode,
                                             os::FileDisposition disposition, os::Status* status) {
  const auto report = [&](os::Status outcome) {
    if (status) *status = outcome;
  };
  if (path.empty()) {
    report(os::Status::kPathNotFound);
    return nullptr;
  }
  // POSIX leaves O_TRUNC on a read-only open unspecified, so this pair is refused before it
  // reaches open.
  if (disposition == os::FileDisposition::kTruncateExisting && !os::Writes(access)) {
    report(os::Status::kInvalidArgument);
    return nullptr;
  }
  // The mode matters only when the file is created, and the process's umask can take bits away
  // from it.
  const int fd = ::open(Native(path).c_str(), OpenFlags(access, disposition), 0644);
  if (fd < 0) {
    report(StatusOfErrno(errno));
    return nullptr;
  }
  report(os::Status::kOk);
  return std::make_unique<CPosixFile>(fd);
}

os::Status CPosixOs::CopyFileNoOverwrite(std::u16string_view from, std::u16string_view to) {
  os::Status status;
  // The source is opened first, so a missing one leaves no empty target behind.
  const auto spFrom = OpenFile(from, os::FileAccess::kRead, os::FileShare::kRead, os::FileDisposition::kOpenExisting, &status);
  if (!spFrom) return status;
  // kCreateNew is what keeps an existing target from being overwritten; the copy then ends with
  // kAlreadyExists.
  const auto spTo = OpenFile(to, os::FileAccess::kWrite, os::FileShare::kNone, os::FileDisposition::kCreateNew, &status);
  if (!spTo) return status;
  std::byte buffer[65536];
  for (;;) {
    std::size_t nRead = 0;
    if (const os::Status st = spFrom->Read(buffer, nRead); !os::IsOk(st)) return st;
    if (nRead == 0) return os::Status::kOk;
    std::size_t nWritten = 0;
    if (const os::Status st = spTo->Write(std::span(buffer, nRead), nWritten); !os::IsOk(st)) return st;
  }
}

os::Status CPosixOs::RemoveFile(std::u16string_view path) { return Outcome(::unlink(Native(path).c_str())); }

os::Status CPosixOs::ReplaceFile(std::u16string_view from, std::u16string_view to) {
  // rename replaces an existing target in one step, so readers see either the old file or the new
  // one. It cannot move between file systems; that error comes back as kAccessDenied.
  return Outcome(::rename(Native(from).c_str(), Native(to).c_str()));
}

os::Status CPosixOs::CreateFolder(std::u16string_view path) { return Outcome(::mkdir(Native(path).c_str(), 0755)); }

bool CPosixOs::FolderExists(std::u16string_view path) const {
  struct stat info {};
  // stat follows symbolic links, so a link to a folder counts as a folder.
  return ::stat(Native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

os::Status CPosixOs::RemoveFolder(std::u16string_view path) { return Outcome(::rmdir(Native(path).c_str())); }

std::u16string CPosixOs::CurrentFolder() const {
  char szPath[PATH_MAX];
  // Empty when getcwd fails, for instance because the folder has been removed.
  return ::getcwd(szPath, sizeof szPath) ? text::FromUtf8(szPath) : std::u16string();
}

os::Status CPosixOs::SetCurrentFolder(std::u16string_view path) { return Outcome(::chdir(Native(path).c_str())); }

std::u16string CPosixOs::ModuleFilePath() const {
  char szPath[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", szPath, sizeof szPath - 1);
  // readlink adds no terminator, so the text is built from the length it returns. Where /proc is
  // not available the call fails and the path is empty.
  return n > 0 ? text::FromUtf8(std::string_view(szPath, static_cast<std::size_t>(n))) : std::u16string();
}

std::u16string CPosixOs::RoamingAppDataFolder() {
  // A variable that is set but empty counts as unset. With only HOME=/home/a the result is
  // /home/a/.config, and with neither it is empty.
  if (const char* pszConfig = std::getenv("XDG_CONFIG_HOME"); pszConfig && *pszConfig) return text::FromUtf8(pszConfig);
  const char* pszHome = std::getenv("HOME");
  return pszHome && *pszHome ? text::FromUtf8(std::string(pszHome) + "/.config") : std::u16string();
}

// Creating a key is refused and opening one finds nothing, so callers have to manage without
// stored registry values.
std::unique_ptr<os::RegistryKey> CPosixOs::CreateRegistryKey(os::RegistryRoot, std::u16string_view, os::Status* status) {
  if (status) *status = os::Status::kAccessDenied;
  return nullptr;
}

std::unique_ptr<os::RegistryKey> CPosixOs::OpenRegistryKey(os::RegistryRoot, std::u16string_view, os::Status* status) {
  if (status) *status = os::Status::kNotFound;
  return nullptr;
}

os::Status CPosixOs::DeleteRegistryTree(os::RegistryRoot, std::u16string_view) { return os::Status::kNotFound; }

int CPosixOs::ShellOpen(std::u16string_view, std::u16string_view) { return kShellNoAssociation; }

}  // namespace solvane::cli

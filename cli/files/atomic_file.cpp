#include "cli/files/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace solvane::cli {
namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

// A file descriptor that is closed when it goes.
class CFileDescriptor {
 public:
  explicit CFileDescriptor(int fd) : m_fd(fd) {}
  ~CFileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  CFileDescriptor(const CFileDescriptor&) = delete;
  CFileDescriptor& operator=(const CFileDescriptor&) = delete;

  int Get() const { return m_fd; }
  // Closes now, so that a failing close is seen.
  int Close() { return ::close(std::exchange(m_fd, -1)); }

 private:
  int m_fd;
};

[[noreturn]] void Throw(std::string_view what, const std::filesystem::path& path, int error) {
  throw CStoreError(SystemErrorText(what, path, error), error);
}

void WriteAll(int fd, std::string_view bytes, const std::filesystem::path& path) {
  while (!bytes.empty()) {
    const ssize_t nWritten = ::write(fd, bytes.data(), bytes.size());
    if (nWritten < 0) {
      if (errno == EINTR) continue;
      Throw("cannot write", path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(nWritten));
  }
}

void SyncFolder(const std::filesystem::path& folder) {
  CFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) Throw("cannot flush", folder, errno);
}

}  // namespace

std::string SystemErrorText(std::string_view what, const std::filesystem::path& path, int error) {
  return std::string(what) + ": " + path.string() + ": " + std::strerror(error);
}

bool IsTemporaryName(const std::string& name) {
  return name.size() > kTemporarySuffix.size() && name.front() == '.' && name.ends_with(kTemporarySuffix);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, EDurability durability) {
  std::string strTemporaryName(1, '.');
  strTemporaryName += path.filename().string();
  strTemporaryName += kTemporarySuffix;
  std::filesystem::path temporary = path;
  temporary.replace_filename(strTemporaryName);
  try {
    CFileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0) Throw("cannot create", temporary, errno);
    WriteAll(file.Get(), bytes, temporary);
    if (durability == EDurability::kSync && ::fdatasync(file.Get()) != 0) Throw("cannot flush", temporary, errno);
    if (file.Close() != 0) Throw("cannot write", temporary, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) Throw("cannot rename into place", path, errno);
  } catch (const CStoreError&) {
    ::unlink(temporary.c_str());
    throw;
  }
  if (durability == EDurability::kSync) SyncFolder(path.parent_path());
}

void WriteNewFileAtomically(const std::filesystem::path& path, std::string_view bytes) {
  CFileDescriptor file(::open(path.parent_path().c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
  if (file.Get() < 0) {
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) Throw("cannot create", path, errno);
    WriteFileAtomically(path, bytes, EDurability::kRename);
    return;
  }
  WriteAll(file.Get(), bytes, path);
  // The unnamed file is named through its descriptor's entry in /proc, which needs no privilege.
  const std::string strSelf = "/proc/self/fd/" + std::to_string(file.Get());
  if (::linkat(AT_FDCWD, strSelf.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    if (errno != ENOENT || !std::filesystem::exists(path.parent_path())) Throw("cannot put in place", path, errno);
    WriteFileAtomically(path, bytes, EDurability::kRename);  // no /proc to name it through
    return;
  }
  if (file.Close() != 0) Throw("cannot write", path, errno);
}

void RemoveStoreFile(const std::filesystem::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) Throw("cannot remove", path, errno);
}

void SyncFileSystem(const std::filesystem::path& folder) {
  CFileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::syncfs(dir.Get()) != 0) Throw("cannot flush", folder, errno);
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.Get() < 0) Throw("cannot open", path, errno);
  std::string strBytes;
  char buffer[65536];
  for (;;) {
    const ssize_t nRead = ::read(file.Get(), buffer, sizeof buffer);
    if (nRead < 0) {
      if (errno == EINTR) continue;
      Throw("cannot read", path, errno);
    }
    if (nRead == 0) return strBytes;
    strBytes.append(buffer, static_cast<std::size_t>(nRead));
  }
}

}  // namespace solvane::cli

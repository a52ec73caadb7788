#include "cli/app/run_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <system_error>

#include "cli/errors/errors.h"
#include "cli/files/atomic_file.h"
#include "cli/files/digest.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLockSuffix = ".lock";

// The lock file's text: "<pid>\t<journal>\n", the journal empty until it is chosen.
struct SHolder {
  std::string strPid;
  std::string strJournal;
};

SHolder ReadHolder(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  SHolder holder;
  std::getline(in, holder.strPid, '\t');
  std::getline(in, holder.strJournal);
  return holder;
}

std::string AnotherRun(const SHolder& holder) {
  return "another run of this message is sending (pid " + (holder.strPid.empty() ? "unknown" : holder.strPid) +
         ", journal " + (holder.strJournal.empty() ? "not yet made" : holder.strJournal) + ")";
}

bool TryLock(int fd) {
  int nResult;
  do {
    nResult = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (nResult != 0 && errno == EINTR);
  return nResult == 0;
}

void Record(int fd, const std::string& strText) {
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, strText.data(), strText.size(), 0);
}

}  // namespace

CRunLock::CRunLock(const fs::path& dataFolder, std::string_view digest) {
  const fs::path file = dataFolder / (TextDigest(digest) + std::string(kLockSuffix));
  m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (m_fd < 0) throw CBadInput(SystemErrorText("cannot make the lock file", file, errno));
  if (!TryLock(m_fd)) {
    const int nError = errno;
    ::close(m_fd);
    m_fd = -1;
    if (nError != EWOULDBLOCK) throw CBadInput(SystemErrorText("cannot lock", file, nError));
    throw CBadInput(AnotherRun(ReadHolder(file)));
  }
  Record(m_fd, std::to_string(::getpid()) + "\t\n");
}

CRunLock::~CRunLock() {
  if (m_fd >= 0) ::close(m_fd);
}

void CRunLock::NameJournal(const fs::path& journal) {
  Record(m_fd, std::to_string(::getpid()) + "\t" + journal.string() + "\n");
}

void LockJournal(int fd, const fs::path& journal) {
  if (TryLock(fd)) return;
  const int nError = errno;
  if (nError != EWOULDBLOCK) throw CBadInput(SystemErrorText("cannot lock", journal, nError));
  SHolder holder{"", journal.string()};
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(journal.parent_path(), error)) {
    if (!entry.path().filename().string().ends_with(kLockSuffix)) continue;
    const SHolder found = ReadHolder(entry.path());
    if (!found.strJournal.empty() && fs::path(found.strJournal) == journal) holder = found;
  }
  throw CBadInput(AnotherRun(holder));
}

}  // namespace solvane::cli

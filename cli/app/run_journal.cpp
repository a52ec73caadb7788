#include "cli/app/run_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/app/journal_format.h"
#include "cli/app/run_lock.h"
#include "cli/errors/errors.h"
#include "cli/files/atomic_file.h"

namespace solvane::cli {
namespace {

constexpr std::chrono::seconds kSyncPeriod{1};

// Whether the file's last byte ends a line: a journal cut short gets its next line on a line of its own.
bool EndsWithLineBreak(int fd) {
  struct stat info{};
  if (::fstat(fd, &info) != 0 || info.st_size == 0) return true;
  char c = 0;
  return ::pread(fd, &c, 1, info.st_size - 1) == 1 && c == '\n';
}

}  // namespace

CRunJournal::CRunJournal(std::filesystem::path path, std::string opening,
                         std::function<void(const std::string&)> reportError, bool bResumes)
    : m_path(std::move(path)), m_strOpening(std::move(opening)), m_fnReportError(std::move(reportError)) {
  if (!bResumes) return;
  m_fd = ::open(m_path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
  if (m_fd < 0) throw CBadInput(SystemErrorText("cannot open the journal", m_path, errno));
  try {
    LockJournal(m_fd, m_path);
  } catch (...) {
    ::close(m_fd);
    m_fd = -1;
    throw;
  }
  if (!EndsWithLineBreak(m_fd)) m_strOpening.insert(0, "\n");
  StartSyncing();
}

CRunJournal::~CRunJournal() {
  if (m_fd < 0) return;
  m_syncer.request_stop();
  m_syncer.join();
  ::fdatasync(m_fd);
  ::close(m_fd);
}

bool CRunJournal::InFlight(std::u16string_view address) {
  return Write(JournalLine(journal_word::kInFlight, {address}));
}

void CRunJournal::OnOutcome(std::u16string_view address, const SReportItem& row) {
  Write(JournalOutcomeLine(row, address));
}

void CRunJournal::Finish(std::u16string_view summary) { Write(JournalLine(journal_word::kFinished, {summary})); }

// A name no other file has: "-2", "-3"... before ".journal" while one has it.
bool CRunJournal::OpenNew() {
  const std::string strName = m_path.filename().string();
  const std::string strStem =
      strName.ends_with(".journal") ? strName.substr(0, strName.size() - std::string_view(".journal").size()) : strName;
  for (int n = 2;; ++n) {
    m_fd = ::open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (m_fd >= 0) break;
    if (errno != EEXIST) return false;
    m_path.replace_filename(strStem + "-" + std::to_string(n) + ".journal");
  }
  if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
    const int nError = errno;
    ::close(m_fd);
    m_fd = -1;
    errno = nError;
    return false;
  }
  return true;
}

// The folder entry of a new journal is flushed at once, so that the lines flushed later are found after
// a power loss.
bool CRunJournal::Open() {
  if (!OpenNew()) return false;
  const int folder = ::open(m_path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  StartSyncing();
  return true;
}

void CRunJournal::StartSyncing() {
  if (m_fnOpened) m_fnOpened(m_path);
  m_syncer = std::jthread([this](std::stop_token stop) { SyncLoop(stop); });
}

bool CRunJournal::Fail(int error) {
  m_bFailed = true;
  m_fnReportError(SystemErrorText("cannot write the journal", m_path, error) + "; nothing more is sent");
  return false;
}

bool CRunJournal::Write(const std::string& line) {
  if (m_bFailed) return false;
  if (m_fd < 0 && !Open()) return Fail(errno);
  const std::string strLine = m_bOpeningWritten ? line : m_strOpening + line;
  struct stat before{};
  if (::fstat(m_fd, &before) != 0) return Fail(errno);
  ssize_t nWritten;
  do {
    nWritten = ::write(m_fd, strLine.data(), strLine.size());
  } while (nWritten < 0 && errno == EINTR);
  if (nWritten != static_cast<ssize_t>(strLine.size())) {
    // Part of a line is no line: it is taken back, so the journal ends with the line before.
    const int nError = nWritten < 0 ? errno : ENOSPC;
    if (nWritten > 0) (void)!::ftruncate(m_fd, before.st_size);
    return Fail(nError);
  }
  m_bOpeningWritten = true;
  {
    const std::lock_guard lock(m_mutex);
    m_bDirty = true;
  }
  m_wake.notify_one();
  return true;
}

// Flushes what was written, then waits out the period before the next flush: many lines a second cost
// one flush a second.
void CRunJournal::SyncLoop(std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  while (m_wake.wait(lock, stop, [this] { return m_bDirty; })) {
    m_bDirty = false;
    lock.unlock();
    ::fdatasync(m_fd);
    lock.lock();
    m_wake.wait_for(lock, stop, kSyncPeriod, [] { return false; });
  }
}

}  // namespace solvane::cli

#include "cli/app/run_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "cli/app/journal_format.h"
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
                         std::function<void(const std::string&)> reportError)
    : m_path(std::move(path)), m_strOpening(std::move(opening)), m_fnReportError(std::move(reportError)) {}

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

// The folder entry of a new journal is flushed at once, so that the lines flushed later are found after
// a power loss.
bool CRunJournal::Open() {
  m_fd = ::open(m_path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (m_fd < 0) return false;
  if (!EndsWithLineBreak(m_fd)) m_strOpening.insert(0, "\n");
  const int folder = ::open(m_path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  m_syncer = std::jthread([this](std::stop_token stop) { SyncLoop(stop); });
  return true;
}

bool CRunJournal::Write(const std::string& line) {
  if (m_bFailed) return false;
  std::string_view rest = line;
  std::string strFirst;
  if (m_fd < 0) {
    if (!Open()) {
      m_bFailed = true;
      m_fnReportError(SystemErrorText("cannot write the journal", m_path, errno) + "; nothing more is sent");
      return false;
    }
    strFirst = m_strOpening + line;
    rest = strFirst;
  }
  while (!rest.empty()) {
    const ssize_t nWritten = ::write(m_fd, rest.data(), rest.size());
    if (nWritten < 0 && errno == EINTR) continue;
    if (nWritten <= 0) {
      m_bFailed = true;
      m_fnReportError(SystemErrorText("cannot write the journal", m_path, errno) + "; nothing more is sent");
      return false;
    }
    rest.remove_prefix(static_cast<std::size_t>(nWritten));
  }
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

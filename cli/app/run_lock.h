#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace solvane::cli {

// One run of a message at a time: a run holds an flock on a lock file in the data folder, named from the
// digest of its message, people and destination, from before it chooses its journal until it ends. The
// file says which process holds it and which journal it writes, for the run that is refused. The file is
// left in place: removing it would let a run that has it open lock a file that is no longer the one.
class CRunLock {
 public:
  // Throws CBadInput "another run of this message is sending (pid N, journal J)" while another run
  // holds it, and when the lock file cannot be made.
  CRunLock(const std::filesystem::path& dataFolder, std::string_view digest);
  ~CRunLock();
  CRunLock(const CRunLock&) = delete;
  CRunLock& operator=(const CRunLock&) = delete;

  // Records the journal this run writes.
  void NameJournal(const std::filesystem::path& journal);

 private:
  int m_fd = -1;
};

// Takes the flock of a journal open as `fd`; throws CBadInput naming the run that holds it, as found in
// the lock files of the journal's folder.
void LockJournal(int fd, const std::filesystem::path& journal);

}  // namespace solvane::cli

#pragma once

// The errors every part of the front end raises and its commands turn into an exit status.

#include <cerrno>
#include <stdexcept>
#include <string>

namespace solvane::cli {

// Input that cannot be used, with one line saying what is wrong (the caller says where).
class CBadInput : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file operation of the store that failed, with the path and the system's reason.
class CStoreError : public std::runtime_error {
 public:
  explicit CStoreError(const std::string& what, int nErrno = 0) : std::runtime_error(what), m_nErrno(nErrno) {}

  // Whether every later write into the same place fails the same way: the disk or the quota is full,
  // the file system is read-only, or writing there is not permitted.
  bool Lasts() const { return m_nErrno == ENOSPC || m_nErrno == EDQUOT || m_nErrno == EROFS || m_nErrno == EACCES; }

 private:
  int m_nErrno;  // of the system call that failed; 0 when no call did
};

}  // namespace solvane::cli

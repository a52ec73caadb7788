/*
 * Folds Win32 error codes into the port's few outcomes, so callers can branch on os::Status alone.
 * Calls that return their error use StatusFromError; those that set the thread's last error use
 * LastErrorStatus.
 */
#include "win32/os/status.h"

namespace solvane::win32 {

os::Status StatusFromError(DWORD error) {
  using os::Status;
  switch (error) {
    case ERROR_SUCCESS:
      return Status::kOk;
    case ERROR_FILE_NOT_FOUND:
      return Status::kNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
      return Status::kPathNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return Status::kAlreadyExists;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Status::kSharingViolation;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Status::kDiskFull;
    case ERROR_DIR_NOT_EMPTY:
      return Status::kNotEmpty;
    case ERROR_INVALID_PARAMETER:
    // Comes from seeking before the start, such as by -20 from position 10.
    case ERROR_NEGATIVE_SEEK:
      return Status::kInvalidArgument;
    default:
      return Status::kAccessDenied;
  }
}

// Call it directly after the failure, before another Win32 call changes the error.
os::Status LastErrorStatus() { return StatusFromError(::GetLastError()); }

}  // namespace solvane::win32

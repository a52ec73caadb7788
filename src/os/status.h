#pragma once

namespace solvane::os {

// Outcome of an OS operation: 0 success, negative failure.
enum class Status : int {
  kOk = 0,
  kNotFound = -1,          // no such file, folder, registry key or value
  kPathNotFound = -2,      // a folder on the way does not exist (or the path is empty)
  kAlreadyExists = -3,
  kAccessDenied = -4,
  kSharingViolation = -5,  // another open handle's share mode forbids it
  kDiskFull = -6,
  kNotEmpty = -7,          // a folder that still holds something
  kWrongType = -8,         // a registry value of another type
  kInvalidArgument = -9,   // for example a seek before the start of a file
};

constexpr bool IsOk(Status status) { return status == Status::kOk; }

}  // namespace solvane::os

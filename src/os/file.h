#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "os/status.h"

namespace solvane::os {

enum class FileAccess { kRead, kWrite, kReadWrite };

constexpr bool Reads(FileAccess access) { return access != FileAccess::kWrite; }
constexpr bool Writes(FileAccess access) { return access != FileAccess::kRead; }

// What other openers may do while a handle is open, combined with |. Opening fails with
// kSharingViolation when the new handle's access is not shared by an open one, or an open one's access
// is not shared by the new one; removing a file needs every open handle to share kDelete.
struct FileShare {
  enum : std::uint32_t {
    kNone = 0,
    kRead = 1u << 0,
    kWrite = 1u << 1,
    kDelete = 1u << 2,
  };
};
using FileShareMode = std::uint32_t;

enum class FileDisposition {
  kCreateAlways,     // create, or empty an existing file
  kCreateNew,        // create; kAlreadyExists if it exists
  kOpenExisting,     // open; kNotFound if it does not exist
  kOpenAlways,       // open, or create when missing
  kTruncateExisting, // open and empty an existing file (needs write access)
};

enum class SeekOrigin { kBegin, kCurrent, kEnd };

// An open file; closed when this object goes. The Os that opened it must outlive it.
class File {
 public:
  virtual ~File();
  // Reads up to buffer.size() bytes from the position; fewer (down to 0) at the end of the file.
  virtual Status Read(std::span<std::byte> buffer, std::size_t& bytesRead) = 0;
  // Writes at the position, extending the file; on a failure part of the data may have been written.
  virtual Status Write(std::span<const std::byte> data, std::size_t& bytesWritten) = 0;
  // Moves the position (past the end is allowed); `position`, when given, receives the new one.
  virtual Status Seek(std::int64_t offset, SeekOrigin origin, std::uint64_t* position = nullptr) = 0;
  virtual Status Size(std::uint64_t& size) const = 0;
  // Ends the file at the position.
  virtual Status Truncate() = 0;
};

}  // namespace solvane::os

/*
 * Reads, writes, positions and sizes one file through its Win32 handle. Read and Write split large
 * buffers into chunks and add up their progress in the caller's count, which therefore also tells
 * how much was moved before a failure. Each failing call is followed at once by LastErrorStatus,
 * because a later Win32 call could replace the thread's last error.
 */
#include "win32/os/file.h"

#include <algorithm>
#include <limits>

#include "win32/os/status.h"

namespace solvane::win32 {

namespace {

// ReadFile and WriteFile move at most a DWORD's worth of bytes per call.
DWORD ChunkSize(std::size_t remaining) {
  // In a 64-bit build, 5368709120 bytes go as 4294967295 and then 1073741825; a plain cast would
  // cut the first request to 1073741824.
  return static_cast<DWORD>(std::min<std::size_t>(remaining, std::numeric_limits<DWORD>::max()));
}

DWORD MoveMethod(os::SeekOrigin origin) {
  switch (origin) {
    case os::SeekOrigin::kBegin:
      return FILE_BEGIN;
    case os::SeekOrigin::kCurrent:
      return FILE_CURRENT;
    case os::SeekOrigin::kEnd:
      break;
  }
  return FILE_END;
}

}  // namespace

CWindowsFile::CWindowsFile(UniqueFileHandle handle) : m_hFile(std::move(handle)) {}

os::Status CWindowsFile::Read(std::span<std::byte> buffer, std::size_t& bytesRead) {
  bytesRead = 0;
  // A read returns fewer bytes than asked only at the end of the file, so keep reading until then.
  while (bytesRead < buffer.size()) {
    DWORD dwRead = 0;
    if (!::ReadFile(m_hFile.Get(), buffer.data() + bytesRead, ChunkSize(buffer.size() - bytesRead), &dwRead,
                    nullptr)) {
      return LastErrorStatus();
    }
    // At the end of the file ReadFile succeeds with zero bytes, so a short count comes back with
    // kOk.
    if (dwRead == 0) break;
    bytesRead += dwRead;
  }
  return os::Status::kOk;
}

os::Status CWindowsFile::Write(std::span<const std::byte> data, std::size_t& bytesWritten) {
  bytesWritten = 0;
  while (bytesWritten < data.size()) {
    DWORD dwWritten = 0;
    const BOOL bOk = ::WriteFile(m_hFile.Get(), data.data() + bytesWritten, ChunkSize(data.size() - bytesWritten),
                                 &dwWritten, nullptr);
    // Counted before the result is checked, so bytes moved by a failing call are included.
    bytesWritten += dwWritten;
    if (!bOk) return LastErrorStatus();
    // Success without progress would otherwise repeat this loop forever.
    if (dwWritten == 0) return os::Status::kDiskFull;
  }
  return os::Status::kOk;
}

os::Status CWindowsFile::Seek(std::int64_t offset, os::SeekOrigin origin, std::uint64_t* position) {
  LARGE_INTEGER distance{};
  distance.QuadPart = offset;
  LARGE_INTEGER newPosition{};
  if (!::SetFilePointerEx(m_hFile.Get(), distance, &newPosition, MoveMethod(origin))) return LastErrorStatus();
  // Written only on success; the caller's value stays as it was after a failure.
  if (position) *position = static_cast<std::uint64_t>(newPosition.QuadPart);
  return os::Status::kOk;
}

os::Status CWindowsFile::Size(std::uint64_t& size) const {
  LARGE_INTEGER fileSize{};
  if (!::GetFileSizeEx(m_hFile.Get(), &fileSize)) return LastErrorStatus();
  size = static_cast<std::uint64_t>(fileSize.QuadPart);
  return os::Status::kOk;
}

// The file ends at the current position, so Seek there first; a position past the end lengthens
// the file.
os::Status CWindowsFile::Truncate() { return ::SetEndOfFile(m_hFile.Get()) ? os::Status::kOk : LastErrorStatus(); }

}  // namespace solvane::win32

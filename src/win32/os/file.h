/*
 * Presents one owned file handle as the port's file. Read, Write, Seek and Truncate share the
 * handle's single file position, so their order matters, while Size neither uses nor moves it.
 */
#pragma once

#include "os/file.h"
#include "win32/unique.h"

namespace solvane::win32 {

// An open file handle from CreateFileW.
class CWindowsFile final : public os::File {
 public:
  explicit CWindowsFile(UniqueFileHandle handle);

  os::Status Read(std::span<std::byte> buffer, std::size_t& bytesRead) override;
  os::Status Write(std::span<const std::byte> data, std::size_t& bytesWritten) override;
  os::Status Seek(std::int64_t offset, os::SeekOrigin origin, std::uint64_t* position = nullptr) override;
  os::Status Size(std::uint64_t& size) const override;
  os::Status Truncate() override;

 private:
  UniqueFileHandle m_hFile;
};

}  // namespace solvane::win32

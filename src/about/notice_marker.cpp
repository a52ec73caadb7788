/*
 * Keeps the choice to hide the notice as a four-byte marker inside an existing file. Reading and
 * writing share one path, offset and byte pattern, so what one records the other recognises.
 */
#include "about/notice_marker.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "os/os.h"
#include "settings/data_files.h"

namespace solvane {

namespace {

// 0xCEFBC8C0 as an unsigned 32-bit little-endian value.
constexpr std::array<std::byte, 4> kSuppressed{std::byte{0xC0}, std::byte{0xC8}, std::byte{0xFB}, std::byte{0xCE}};

// No separator is inserted here; it has to come with one of the two parts.
std::u16string NoticeStatePath(std::u16string_view dataFolder) {
  return std::u16string(dataFolder) + std::u16string(kNoticeStateFileName);
}

}  // namespace

bool IsNoticeDue(os::Os& os, std::u16string_view dataFolder) {
  const auto file = os.OpenFile(NoticeStatePath(dataFolder), os::FileAccess::kRead,
                                os::FileShare::kRead | os::FileShare::kWrite, os::FileDisposition::kOpenExisting);
  // Every failure on the way answers true, so an unreadable choice shows the notice instead of
  // hiding it.
  if (!file || !os::IsOk(file->Seek(kNoticeMarkerOffset, os::SeekOrigin::kBegin))) return true;
  // Bytes the file does not have stay 0, so a short file cannot hold the marker.
  std::array<std::byte, 4> bytes{};
  std::size_t nRead = 0;
  if (!os::IsOk(file->Read(bytes, nRead))) return true;
  // All four bytes must match: a file that ends two bytes into the marker gives C0 C8 00 00, and
  // the notice stays due.
  return bytes != kSuppressed;
}

void RecordNoticeSuppressed(os::Os& os, std::u16string_view dataFolder) {
  const auto file = os.OpenFile(NoticeStatePath(dataFolder), os::FileAccess::kWrite, os::FileShare::kNone,
                                os::FileDisposition::kOpenExisting);
  // The seek must succeed first, or the marker would overwrite bytes elsewhere in the file.
  if (!file || !os::IsOk(file->Seek(kNoticeMarkerOffset, os::SeekOrigin::kBegin))) return;
  std::size_t nWritten = 0;
  file->Write(kSuppressed, nWritten);
}

}  // namespace solvane

#include "sending/report_file.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace solvane {
namespace {

std::vector<std::byte> Utf16LittleEndian(std::u16string_view text) {
  std::vector<std::byte> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t ch : text) {
    bytes.push_back(static_cast<std::byte>(ch & 0xFF));
    bytes.push_back(static_cast<std::byte>(ch >> 8));
  }
  return bytes;
}

}  // namespace

std::u16string FormatReport(std::span<const SReportItem> items) {
  std::u16string strLines;
  for (const SReportItem& item : items) {
    strLines += ReportStatusText(item.status);
    strLines += u'\t';
    strLines += item.text;
    strLines += u"\t\r\n";
  }
  return strLines;
}

os::Status WriteReport(os::Os& os, std::u16string_view path, std::span<const SReportItem> items) {
  if (path.empty()) return os::Status::kPathNotFound;
  os::Status status = os::Status::kOk;
  const std::unique_ptr<os::File> pFile =
      os.OpenFile(path, os::FileAccess::kWrite, os::FileShare::kRead, os::FileDisposition::kCreateAlways, &status);
  if (!pFile) return os::IsOk(status) ? os::Status::kAccessDenied : status;

  const std::vector<std::byte> bytes = Utf16LittleEndian(FormatReport(items));
  std::size_t nWritten = 0;
  status = pFile->Write(bytes, nWritten);
  if (!os::IsOk(status)) return status;
  // A short write without an error status still leaves the report incomplete.
  return nWritten == bytes.size() ? os::Status::kOk : os::Status::kDiskFull;
}

}  // namespace solvane

/*
 * Formats report rows as tab-separated lines and writes them to a file in one call, returning the
 * outcome as a status.
 */
#include "sending/report_file.h"

#include <cstddef>
#include <memory>
#include <vector>

#include "text/utf16le.h"

namespace solvane {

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
  // A missing file with an OK status is turned into an error, so the caller cannot take it for a
  // saved report.
  if (!pFile) return os::IsOk(status) ? os::Status::kAccessDenied : status;

  const std::vector<std::byte> bytes = text::ToUtf16LeBytes(FormatReport(items));
  std::size_t nWritten = 0;
  status = pFile->Write(bytes, nWritten);
  if (!os::IsOk(status)) return status;
  // A short write without an error status still leaves the report incomplete.
  return nWritten == bytes.size() ? os::Status::kOk : os::Status::kDiskFull;
}

}  // namespace solvane

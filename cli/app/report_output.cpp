/*
 * Turns the report rows into UTF-8 lines and saves a report in either format, returning failures
 * as text instead of throwing CStoreError.
 */
#include "cli/app/report_output.h"

#include <algorithm>
#include <cerrno>

#include "cli/app/message_input.h"
#include "cli/files/atomic_file.h"
#include "sending/report_file.h"
#include "text/utf8.h"

namespace solvane::cli {

std::string ReportUtf8(std::span<const SReportItem> rows) {
  std::string strText;
  for (const SReportItem& row : rows) {
    // A carriage return and line feed become two spaces, so the row keeps its length.
    std::string strRow = text::ToUtf8(row.text);
    // A row is one line, whatever a server's reason held.
    std::replace_if(strRow.begin(), strRow.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
    strText += text::ToUtf8(ReportStatusText(row.status)) + "\t" + strRow + "\n";
  }
  return strText;
}

std::string SaveReport(os::Os& os, const std::filesystem::path& file, std::span<const SReportItem> rows,
                       EReportFormat format) {
  if (format == EReportFormat::kUtf16) {
    // Cleared first so that a value left by an earlier call is not given as the reason; if it is
    // still 0 after a failure, EIO stands in.
    errno = 0;
    if (os::IsOk(WriteReport(os, PathText(file), rows))) return {};
    return SystemErrorText("cannot save the report", file, errno != 0 ? errno : EIO);
  }
  try {
    WriteFileAtomically(file, ReportUtf8(rows), EDurability::kRename);
    return {};
  } catch (const CStoreError& error) {
    return error.what();
  }
}

}  // namespace solvane::cli

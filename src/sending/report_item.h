#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace solvane {

// The kind of a report row; also the index of its picture in the status strip.
enum class ReportStatus : std::int32_t {
  Succeeded = 0,
  Failed = 1,
  Error = 2,
  Folder = 3,
  Warning = 4,
  Finish = 5,
  UserCancel = 6,
  FolderSkipped = 7,
};

inline constexpr int kReportStatusCount = 8;

// The word a report file writes for the status.
std::u16string_view ReportStatusText(ReportStatus status);

// One row of the send report.
struct SReportItem {
  ReportStatus status = ReportStatus::Succeeded;
  std::u16string text;
};

}  // namespace solvane

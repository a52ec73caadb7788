/*
 * Finds a status's word by using its numeric value as the index into a fixed table.
 */
#include "sending/report_item.h"

#include <array>
#include <cstddef>

namespace solvane {

std::u16string_view ReportStatusText(ReportStatus status) {
  // The order must follow the enum's values; at() throws for a value outside 0 to 7.
  static constexpr std::array<std::u16string_view, kReportStatusCount> kTexts{
      u"SUCCEEDED", u"FAILED", u"ERROR", u"FOLDER", u"WARNING", u"FINISH", u"USER CANCEL", u"FOLDER_SKIPPED"};
  return kTexts.at(static_cast<std::size_t>(status));
}

}  // namespace solvane

#pragma once

#include <span>
#include <string>
#include <string_view>

#include "os/os.h"
#include "sending/report_item.h"

namespace solvane {

// The report as file text: one line per row, the status's word, a tab, the row's text, a tab, CR LF.
std::u16string FormatReport(std::span<const SReportItem> items);

// Creates the file, or empties an existing one, and writes the report into it as UTF-16 little-endian code
// units with no byte-order mark. Fails for an empty path, a file that cannot be opened for writing, and a
// write that stops short (a full disk); a partly written file is left in place.
os::Status WriteReport(os::Os& os, std::u16string_view path, std::span<const SReportItem> items);

}  // namespace solvane

#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "os/os.h"
#include "sending/report_item.h"

namespace solvane::cli {

// The forms a saved report takes: UTF-8 lines for a terminal user, or the add-in's UTF-16 file.
enum class EReportFormat { kUtf8, kUtf16 };

// The report as UTF-8 text: one row a line, "SUCCEEDED<TAB>Ann Lee (ann@x.org) - OK", ended by LF.
std::string ReportUtf8(std::span<const SReportItem> rows);

// Saves the report in the file in that form; empty when it was saved, else why it could not be written
// ("cannot save the report: <file>: <the system's reason>").
std::string SaveReport(os::Os& os, const std::filesystem::path& file, std::span<const SReportItem> rows, EReportFormat format);

}  // namespace solvane::cli

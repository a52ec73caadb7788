#pragma once

#include <string>
#include <string_view>
#include <vector>
#include <unordered_set>

#include "sending/report_item.h"

namespace solvane::cli {

// Whether a row's text ("Full Name (address) - reason") has exactly the reason of a copy that was sent in
// full but never answered (kUncertainReason): the server may have delivered it, so sending it again may
// give the person a second copy.
bool IsNoReplyRow(std::u16string_view rowText);

// The addresses of the FAILED rows of a saved send report, the rows whose copy may have been delivered
// apart from the others. Addresses come back A-Z folded, as the recipient list keeps them.
struct SFailedRows {
  std::unordered_set<std::u16string> setFailed;
  std::unordered_set<std::u16string> setNoReply;
};

// Reads a saved report in either form solvane writes: UTF-8 lines of status, tab, text (LF), or the
// add-in's UTF-16 little-endian lines of status, tab, text, tab (CR LF). Each row's text is the
// recipient's full name, " (", the address, ") - " and the reason. Throws CBadInput for bytes that are
// not a report.
SFailedRows ReadFailedRows(std::string_view reportBytes);

// Whether the bytes are a report solvane saved, in either form, an empty one included: such a file may
// be replaced by the next report.
bool IsSendReport(std::string_view bytes);

// The rows of a saved send report, in either form. Throws CBadInput for bytes that are not a report.
std::vector<SReportItem> ReadReportRows(std::string_view reportBytes);

// The address in a row's text "Full Name (address) - reason", as a view into it; empty when it has none.
std::u16string_view RowAddress(std::u16string_view text);

}  // namespace solvane::cli

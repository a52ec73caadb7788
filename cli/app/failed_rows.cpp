#include "cli/app/failed_rows.h"

#include <algorithm>

#include "cli/smtp/smtp_transport.h"
#include "cli/errors/errors.h"
#include "sending/recipient_names.h"
#include "sending/report_item.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

std::u16string FromUtf16Le(std::string_view bytes) {
  std::u16string strText;
  strText.reserve(bytes.size() / 2);
  for (std::size_t n = 0; n + 1 < bytes.size(); n += 2) {
    strText.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[n]) |
                                            (static_cast<unsigned char>(bytes[n + 1]) << 8)));
  }
  return strText;
}

// A report's text in either form. The status words are ASCII, so UTF-16 text always holds NUL bytes
// and UTF-8 text never does.
std::u16string ReportText(std::string_view bytes) {
  std::u16string strText;
  if (bytes.find('\0') != std::string_view::npos || bytes.starts_with("\xFF\xFE")) {
    if (bytes.size() % 2 != 0) throw CBadInput("not a send report: an odd number of bytes for UTF-16 text");
    strText = FromUtf16Le(bytes);
  } else {
    strText = text::FromUtf8(bytes);
  }
  if (!strText.empty() && strText.front() == u'\uFEFF') strText.erase(0, 1);  // a mark added by an editor
  return strText;
}

bool IsStatusWord(std::u16string_view word) {
  for (int n = 0; n < kReportStatusCount; ++n) {
    if (word == ReportStatusText(static_cast<ReportStatus>(n))) return true;
  }
  return false;
}

// Calls onRow(status, row text) for each line "STATUS<TAB>text", with or without the tab the add-in
// ends a row with, ended by LF or CR LF. Throws CBadInput for text that is not a report.
template <typename OnRow>
void ForEachRow(std::u16string_view text, OnRow onRow) {
  std::size_t nRows = 0;
  for (std::size_t nStart = 0; nStart < text.size();) {
    const std::size_t nEnd = std::min(text.find(u'\n', nStart), text.size());
    std::u16string_view line = text.substr(nStart, nEnd - nStart);
    nStart = nEnd + 1;
    if (line.ends_with(u'\r')) line.remove_suffix(1);
    if (line.empty()) continue;
    const std::size_t nTab = line.find(u'\t');
    if (nTab == std::u16string_view::npos) throw CBadInput("not a send report: a line without a tab");
    if (!IsStatusWord(line.substr(0, nTab))) throw CBadInput("not a send report: a line that starts with no status");
    std::u16string_view rowText = line.substr(nTab + 1);
    if (rowText.ends_with(u'\t')) rowText.remove_suffix(1);
    ++nRows;
    onRow(line.substr(0, nTab), rowText);
  }
  if (nRows == 0) throw CBadInput("not a send report: it has no rows");
}

}  // namespace

// A name may hold " (" or ") - ", and so may a server's reason: the address is the first enclosed text
// with an "@" and no blank, and otherwise (an entry that is not one address) the last.
std::u16string_view RowAddress(std::u16string_view text) {
  std::u16string_view last;
  // In "Ann (HQ) - North (a@b) - refused" the first pass encloses "HQ", which has no "@", so the
  // search goes on; the second encloses "a@b" and returns it.
  for (std::size_t nClose = text.find(u") - "); nClose != std::u16string_view::npos;
       nClose = text.find(u") - ", nClose + 1)) {
    // The nearest " (" before the close is taken. It cannot overlap the ")" itself, so the length
    // computed below is never negative.
    const std::size_t nOpen = text.rfind(u" (", nClose);
    if (nOpen == std::u16string_view::npos) continue;
    last = text.substr(nOpen + 2, nClose - nOpen - 2);
    if (last.find(u'@') != std::u16string_view::npos && last.find(u' ') == std::u16string_view::npos) return last;
  }
  return last;
}

bool IsNoReplyRow(std::u16string_view rowText) {
  constexpr std::u16string_view kSeparator = u") - ";
  static const std::u16string strReason = text::FromUtf8(kUncertainReason);
  // The separator must stand right before the reason, so a longer reason that merely ends in the
  // same words does not match. The first test also proves that the subtraction cannot go below
  // zero.
  return rowText.ends_with(strReason) && rowText.substr(0, rowText.size() - strReason.size()).ends_with(kSeparator);
}

SFailedRows ReadFailedRows(std::string_view reportBytes) {
  SFailedRows rows;
  ForEachRow(ReportText(reportBytes), [&](std::u16string_view status, std::u16string_view rowText) {
    if (status != ReportStatusText(ReportStatus::Failed)) return;
    const std::u16string_view address = RowAddress(rowText);
    if (address.empty()) return;
    (IsNoReplyRow(rowText) ? rows.setNoReply : rows.setFailed).insert(NormaliseAddress(address));
  });
  return rows;
}

std::vector<SReportItem> ReadReportRows(std::string_view reportBytes) {
  std::vector<SReportItem> arrRows;
  ForEachRow(ReportText(reportBytes), [&](std::u16string_view status, std::u16string_view rowText) {
    for (int n = 0; n < kReportStatusCount; ++n) {
      if (status != ReportStatusText(static_cast<ReportStatus>(n))) continue;
      arrRows.push_back({static_cast<ReportStatus>(n), std::u16string(rowText)});
      return;
    }
  });
  return arrRows;
}

bool IsSendReport(std::string_view bytes) {
  if (bytes.empty()) return true;  // a run stopped before its first row saves an empty report
  try {
    ForEachRow(ReportText(bytes), [](std::u16string_view, std::u16string_view) {});
    return true;
  } catch (const CBadInput&) {
    return false;
  }
}

}  // namespace solvane::cli

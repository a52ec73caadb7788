#include "cli/app/failed_rows.h"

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
  if (!strText.empty() && strText.front() == u'\uFEFF') strText.erase(0, 1);  // a mark added by an editor
  return strText;
}

}  // namespace

// A name may hold " (" or ") - ", and so may a server's reason: the address is the first enclosed text
// with an "@" and no blank, and otherwise (an entry that is not one address) the last.
std::u16string_view RowAddress(std::u16string_view text) {
  std::u16string_view last;
  for (std::size_t nClose = text.find(u") - "); nClose != std::u16string_view::npos;
       nClose = text.find(u") - ", nClose + 1)) {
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
  return rowText.ends_with(strReason) && rowText.substr(0, rowText.size() - strReason.size()).ends_with(kSeparator);
}

SFailedRows ReadFailedRows(std::string_view reportBytes) {
  if (reportBytes.size() % 2 != 0) throw CBadInput("not a send report: a report is UTF-16 text");
  const std::u16string strText = FromUtf16Le(reportBytes);
  SFailedRows rows;
  std::size_t nRows = 0;
  for (std::size_t nStart = 0; nStart < strText.size();) {
    std::size_t nEnd = strText.find(u"\r\n", nStart);
    if (nEnd == std::u16string::npos) nEnd = strText.size();
    const std::u16string_view line = std::u16string_view(strText).substr(nStart, nEnd - nStart);
    nStart = nEnd + 2;
    if (line.empty()) continue;
    const std::size_t nTab = line.find(u'\t');
    if (nTab == std::u16string_view::npos) throw CBadInput("not a send report: a line without a tab");
    ++nRows;
    if (line.substr(0, nTab) != ReportStatusText(ReportStatus::Failed)) continue;
    std::u16string_view rowText = line.substr(nTab + 1);
    if (!rowText.empty() && rowText.back() == u'\t') rowText.remove_suffix(1);
    const std::u16string_view address = RowAddress(rowText);
    if (address.empty()) continue;
    (IsNoReplyRow(rowText) ? rows.setNoReply : rows.setFailed).insert(NormaliseAddress(address));
  }
  if (nRows == 0) throw CBadInput("not a send report: it has no rows");
  return rows;
}

}  // namespace solvane::cli

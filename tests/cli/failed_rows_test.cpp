#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "cli/app/failed_rows.h"
#include "cli/smtp/smtp_transport.h"
#include "cli/errors/errors.h"
#include "sending/report_file.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

std::string Bytes(std::u16string_view text) {
  std::string strBytes;
  for (char16_t unit : text) {
    strBytes += static_cast<char>(unit & 0xFF);
    strBytes += static_cast<char>(unit >> 8);
  }
  return strBytes;
}

// A row whose copy may have been delivered is kept apart only when its reason is exactly that text.
TEST(FailedRowsTest, TheFailedRowsOfASavedReportGiveTheirAddressesFoldedAndNoReplyRowsApart) {
  const std::u16string strNoReply = text::FromUtf8(kUncertainReason);
  const SReportItem rows[] = {
      {ReportStatus::Succeeded, u"Ann Lee (ann@x.org) - OK"},
      {ReportStatus::Failed, u"Bo Chen (Bo.Chen@X.org) - Failed to send email to the recipient!"},
      {ReportStatus::Failed, u"Smith (Sales) (s@x.org) - Failed to save email!"},
      {ReportStatus::Failed, u"Cy (EU) - Sales (cy@x.org) - Failed to copy email!"},
      {ReportStatus::Failed, u"Di (di@x.org) - 550 5.1.1 <di@x.org> (mailbox full) - see https://x.org/help"},
      {ReportStatus::Failed, u"Dee (Dee@x.org) - " + strNoReply},
      {ReportStatus::Failed, u"Ed (ed@x.org) - " + strNoReply + u"!"},
      {ReportStatus::Failed, u"Fay (fay@x.org) - 451 " + strNoReply},
      {ReportStatus::Succeeded, u"Gus (gus@x.org) - " + strNoReply},
      {ReportStatus::UserCancel, u"User cancel"},
  };
  const std::u16string strReport = FormatReport(rows);
  const std::unordered_set<std::u16string> setFailed{u"bo.chen@x.org", u"s@x.org", u"cy@x.org", u"di@x.org",
                                                     u"ed@x.org",     u"fay@x.org"};
  const std::unordered_set<std::u16string> setNoReply{u"dee@x.org"};
  for (const std::u16string& strBytes : {strReport, u"\uFEFF" + strReport}) {  // with a mark an editor added
    const SFailedRows failed = ReadFailedRows(Bytes(strBytes));
    EXPECT_EQ(failed.setFailed, setFailed);
    EXPECT_EQ(failed.setNoReply, setNoReply);
  }
}

TEST(FailedRowsTest, BytesThatAreNotAReportAreRefused) {
  for (const std::string& strBytes : {std::string(), std::string("abc"), Bytes(u"no tab here\r\n")}) {
    EXPECT_THROW(ReadFailedRows(strBytes), CBadInput) << strBytes;
  }
}

}  // namespace
}  // namespace solvane::cli

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "cli/app/failed_rows.h"
#include "cli/store/eml_message.h"
#include "sending/report_file.h"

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

TEST(FailedRowsTest, TheFailedRowsOfASavedReportGiveTheirAddressesFolded) {
  const SReportItem rows[] = {
      {ReportStatus::Succeeded, u"Ann Lee (ann@x.org) - OK"},
      {ReportStatus::Failed, u"Bo Chen (Bo.Chen@X.org) - Failed to send email to the recipient!"},
      {ReportStatus::Failed, u"Smith (Sales) (s@x.org) - Failed to save email!"},
      {ReportStatus::Failed, u"Cy (EU) - Sales (cy@x.org) - Failed to copy email!"},
      {ReportStatus::Failed, u"Di (di@x.org) - 550 5.1.1 <di@x.org> (mailbox full) - see https://x.org/help"},
      {ReportStatus::UserCancel, u"User cancel"},
  };
  const std::u16string strReport = FormatReport(rows);
  const std::unordered_set<std::u16string> setExpected{u"bo.chen@x.org", u"s@x.org", u"cy@x.org", u"di@x.org"};
  EXPECT_EQ(FailedAddresses(Bytes(strReport)), setExpected);
  EXPECT_EQ(FailedAddresses(Bytes(u"\uFEFF" + strReport)), setExpected);  // a mark an editor added
}

TEST(FailedRowsTest, BytesThatAreNotAReportAreRefused) {
  for (const std::string& strBytes : {std::string(), std::string("abc"), Bytes(u"no tab here\r\n")}) {
    EXPECT_THROW(FailedAddresses(strBytes), CBadInput) << strBytes;
  }
}

}  // namespace
}  // namespace solvane::cli

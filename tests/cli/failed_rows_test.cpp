#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

#include "cli/app/failed_rows.h"
#include "cli/app/report_output.h"
#include "cli/smtp/smtp_transport.h"
#include "cli/errors/errors.h"
#include "sending/report_file.h"
#include "text/utf8.h"

namespace solvane::cli {
namespace {

// UTF-16 with the low byte first, whatever the machine's own order: u'A' (0x0041) becomes 41 00,
// and the mark U+FEFF becomes FF FE.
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
  const std::string strUtf8 = ReportUtf8(rows);
  const std::unordered_set<std::u16string> setFailed{u"bo.chen@x.org", u"s@x.org", u"cy@x.org", u"di@x.org",
                                                     u"ed@x.org",     u"fay@x.org"};
  const std::unordered_set<std::u16string> setNoReply{u"dee@x.org"};
  // Both forms solvane saves, each also with a mark an editor added.
  for (const std::string& strBytes : {Bytes(strReport), Bytes(u"\uFEFF" + strReport), strUtf8, "\xEF\xBB\xBF" + strUtf8}) {
    ASSERT_TRUE(IsSendReport(strBytes));
    const SFailedRows failed = ReadFailedRows(strBytes);
    EXPECT_EQ(failed.setFailed, setFailed);
    EXPECT_EQ(failed.setNoReply, setNoReply);
  }
}

TEST(FailedRowsTest, TheUtf8FormIsOneRowALineWithoutATrailingTab) {
  const SReportItem rows[] = {{ReportStatus::Succeeded, u"Zo\u00EB M\u00FCller (zoe@x.org) - OK"},
                              {ReportStatus::Failed, u"Bo (bo@x.org) - 550 first line\r\nsecond line"}};
  EXPECT_EQ(ReportUtf8(rows), "SUCCEEDED\tZo\xC3\xAB M\xC3\xBC" "ller (zoe@x.org) - OK\n"
                              "FAILED\tBo (bo@x.org) - 550 first line  second line\n");
}

// What --report may replace: a report, never a data file, a journal or a file an editor wrote.
TEST(FailedRowsTest, BytesThatAreNotAReportAreRefused) {
  for (const std::string& strBytes :
       {std::string("abc"), Bytes(u"no tab here\r\n"), std::string("Email,Name\nann@x.org,Ann\n"),
        std::string("E-mail Address\tName\nann@x.org\tAnn\n"),
        std::string("JOURNAL\t/home/t/offer.eml\t20261224T223000Z\nSUCCEEDED\tann@x.org\tAnn (ann@x.org) - OK\n"),
        std::string("PK\x03\x04\x14\0\x06\0", 8)}) {
    EXPECT_FALSE(IsSendReport(strBytes)) << strBytes;
    EXPECT_THROW(ReadFailedRows(strBytes), CBadInput) << strBytes;
  }
  EXPECT_THROW(ReadFailedRows(""), CBadInput);  // no rows to send again
  EXPECT_TRUE(IsSendReport(""));                // but a run stopped at once saves it
}

}  // namespace
}  // namespace solvane::cli

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "cli/data/data_file.h"
#include "cli/data/data_people.h"
#include "cli/data/person_records.h"
#include "temp_folder.h"

namespace solvane::cli::testing {
namespace {

struct SFile {
  const char* name;
  std::string bytes;
};

// Each row read again from the kept text at its offset, with the separator and width the file had, gives
// the values the file's reading gave, whatever the quoting, line ends and encoding.
TEST(DataRows, ReadAgainFromTheTextTheyGiveTheValuesReadFirst) {
  const std::vector<SFile> arrFiles{
      {"QuotedLineBreaksAndDoubledQuotes", "Note;Email\r\n\"a; \"\"b\"\"\r\nc\";a@x.org\r\n\"\"\"q\"\"\";b@x.org\r\nlast;c@x.org"},
      {"ShortRowsBlankLinesAndCrEnds", "\xEF\xBB\xBFName,Email,Company\r\r\nAnn,a@x.org\r\rBo\n\n"},
      {"Utf16WithTabs", std::string("\xFF\xFEN\0\t\0E\0\n\0\xEB\0\t\0e\0\n\0", 18)},
      {"Windows1252ReadAgainFromTheStart", "Name,Email\nAnn,a@x.org\n\xC9lodie \x80,e@x.org\n"},
  };
  for (const SFile& file : arrFiles) {
    SCOPED_TRACE(file.name);
    CTempFolder folder;
    WriteFile(folder / "people.csv", file.bytes);
    std::vector<std::vector<std::string>> arrRows;
    std::vector<std::size_t> arrOffsets;
    std::string strText;
    const SDataFileRead read = ReadDataFile(
        folder / "people.csv", EDataEncoding::kAuto,
        [&](const SCsvRow& row) {
          arrRows.emplace_back(row.values.begin(), row.values.end());
          arrOffsets.push_back(row.nOffset);
        },
        [&] {
          arrRows.clear();
          arrOffsets.clear();
        },
        &strText);
    ASSERT_GE(arrRows.size(), 2u);
    CCsvReader reader(read.chSeparator, arrRows[0].size());
    for (std::size_t n = 0; n < arrRows.size(); ++n) {
      const std::span<const std::string> values = reader.ReadRow(std::string_view(strText).substr(arrOffsets[n]));
      EXPECT_EQ(std::vector<std::string>(values.begin(), values.end()), arrRows[n]) << "row " << n;
    }
  }
}

// Thousands of people, so that the table of addresses seen grows several times: a later row of an address
// in other case, with blanks around it, or quoted, is a repeat of the first; so is a later row of someone
// excluded; the first row's address may itself have needed unquoting. The rows are long enough that the
// text read is given back while the records are made.
TEST(DataPeople, RepeatsAreFoundAmongManyRowsHoweverTheAddressIsWritten) {
  CTempFolder folder;
  const std::string strNote(400, 'x');
  std::string strFile = "Email,Name,Note\n";
  for (int n = 0; n < 5000; ++n) strFile += "p" + std::to_string(n) + "@x.org,P" + std::to_string(n) + "," + strNote + "\n";
  strFile += "\"a\"\"b@x.org\",Quoted\n"          // line 5002
             "\" P7@X.ORG \",Again\n"             // line 5003: p7, line 9
             "A\"B@X.org,Again\n"                 // line 5004: the quoted one
             "off@x.org,Excluded\n"               // line 5005
             "Off@x.org,Again\n"                  // line 5006
             "p4999@x.org\n";                     // line 5007
  WriteFile(folder / "people.csv", strFile);
  const std::unordered_set<std::u16string> setExcluded{u"off@x.org", u"p3@x.org"};
  const std::unique_ptr<SDataPeople> spPeople = ReadDataPeople(SDataSource{folder / "people.csv"}, setExcluded);

  EXPECT_EQ(spPeople->nRows, 5006u);
  EXPECT_EQ(spPeople->nExcluded, 2u);
  EXPECT_EQ(spPeople->repeats.nCount, 4u);
  EXPECT_EQ(spPeople->repeats.arrFirst, (std::vector<std::string>{
                                            "line 5003 (p7@x.org, first on line 9)",
                                            "line 5004 (a\"b@x.org, first on line 5002)",
                                            "line 5006 (off@x.org, first on line 5005)",
                                            "line 5007 (p4999@x.org, first on line 5001)",
                                        }));
  ASSERT_EQ(spPeople->arrRows.size(), 5000u);  // p3 left out, the quoted one kept
  EXPECT_EQ(spPeople->arrRows[3].nLine, 6u);
  EXPECT_EQ(spPeople->arrRows.back().nLine, 5002u);

  const auto pQuoted = CPersonRecords(*spPeople).Record(spPeople->arrRows.back());
  EXPECT_EQ(pQuoted->EmailAddress, u"a\"b@x.org");
  EXPECT_EQ(pQuoted->Columns, (std::vector<std::u16string>{u"a\"b@x.org", u"Quoted", u""}));
  const auto arrRecords = TakePersonRecords(*spPeople, 4999);
  ASSERT_EQ(arrRecords.size(), 4999u);
  EXPECT_EQ(arrRecords[1]->EmailAddress, u"p1@x.org");
  EXPECT_EQ(arrRecords[1]->Line, 3u);
  EXPECT_EQ(arrRecords.back()->Columns, (std::vector<std::u16string>{u"p4999@x.org", u"P4999", std::u16string(400, u'x')}));
}

}  // namespace
}  // namespace solvane::cli::testing

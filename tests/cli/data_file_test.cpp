/*
 * Feeds small byte strings and header lists to the data file reader and the column finder, and
 * compares the outcome as plain text. The DataFile tests go through a real file in a temporary
 * folder: the bytes are written, read back row by row through callbacks, and flattened to strings,
 * so that a whole file compares as one list. The DataColumns tests need no file and pass the
 * header's names straight in. Refusals are caught as CBadInput or CDataError and compared by their
 * text, so a change to the wording, or to how lines, columns and characters are counted, shows up
 * here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/data/data_columns.h"
#include "cli/data/data_file.h"
#include "cli/data/exclude_list.h"
#include "cli/errors/errors.h"
#include "temp_folder.h"

namespace solvane::cli::testing {
namespace {

// The rows of a data file, each as its values joined by "|", with the line it starts on.
struct SReadRows {
  std::vector<std::string> arrRows;
  SDataFileRead read;
};

// The rows come through the first callback as they are read. The second empties what was
// collected, because a reading that changes its mind about the encoding starts again from the
// first line, and without it the rows before that point would be listed twice. An exception from
// ReadDataFile passes through to the test.
SReadRows ReadRows(const CTempFolder& folder, std::string_view bytes, EDataEncoding encoding = EDataEncoding::kAuto) {
  WriteFile(folder / "people.csv", bytes);
  SReadRows rows;
  rows.read = ReadDataFile(
      folder / "people.csv", encoding,
      [&](const SCsvRow& row) {
        std::string strRow = std::to_string(row.nLine) + ":";
        for (std::size_t n = 0; n < row.values.size(); ++n) strRow += (n ? "|" : "") + row.values[n];
        rows.arrRows.push_back(strRow);
      },
      [&] { rows.arrRows.clear(); });
  return rows;
}

// Encodes the text as UTF-16 behind a byte order mark. Units are written one by one without
// looking at surrogates, so a pair comes out right and a lone half can be written on purpose.
// U+00EB gives EB 00 when little-endian and 00 EB when big-endian.
std::string Utf16(std::u16string_view text, bool bLittle) {
  std::string strBytes = bLittle ? "\xFF\xFE" : "\xFE\xFF";
  for (const char16_t unit : text) {
    const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
    // The braces build a string of these two characters, zero bytes included; with parentheses the
    // first would be taken as a repeat count.
    strBytes += bLittle ? std::string{lo, hi} : std::string{hi, lo};
  }
  return strBytes;
}

// One file and what its reading must report: the flattened rows, the encoding settled on and the
// separator found.
struct SExport {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;
  EDataEncoding encoding;
  char separator;
  bool bNotUtf8 = false;
};

// Data files as spreadsheet programs and mail programs export them.
TEST(DataFile, ReadsExportsAsSpreadsheetProgramsWriteThem) {
  const std::vector<SExport> arrExports{
      {"Utf8WithMarkSemicolonsCrLf", "\xEF\xBB\xBFName;Email\r\nZo\xC3\xAB;zoe@x.org\r\n",
       {"1:Name|Email", "2:Zo\xC3\xAB|zoe@x.org"}, EDataEncoding::kUtf8, ';'},
      {"Utf16LeWithMarkTabs", Utf16(u"Name\tEmail\r\nZo\u00EB\tzoe@x.org\r\n", true),
       {"1:Name|Email", "2:Zo\xC3\xAB|zoe@x.org"}, EDataEncoding::kUtf16Le, '\t'},
      {"Utf16BeWithMarkAndASurrogatePair", Utf16(u"Name,Email\n\U0001F600,a@x.org\n", false),
       {"1:Name|Email", "2:\xF0\x9F\x98\x80|a@x.org"}, EDataEncoding::kUtf16Be, ','},
      {"QuotedSeparatorsQuotesAndLineBreaks", "Note,Email\n\"a, \"\"b\"\"\r\nc\",a@x.org\nlast,b@x.org",
       {"1:Note|Email", "2:a, \"b\"\r\nc|a@x.org", "4:last|b@x.org"}, EDataEncoding::kUtf8, ','},
      {"PlainExcelCsvIsWindows1252", "Name,Email\n\xC9lodie \x80,e@x.org\n",
       {"1:Name|Email", "2:\xC3\x89lodie \xE2\x82\xAC|e@x.org"}, EDataEncoding::kWindows1252, ',', true},
      {"ShortRowsPaddedBlankLinesSkipped", "Name,Email,Company\r\n\r\nAnn,a@x.org\r\n\r\n",
       {"1:Name|Email|Company", "3:Ann|a@x.org|"}, EDataEncoding::kUtf8, ','},
      {"OldMacCrLineEnds", "Name;Email\rAnn;a@x.org\r", {"1:Name|Email", "2:Ann|a@x.org"}, EDataEncoding::kUtf8, ';'},
  };
  for (const SExport& file : arrExports) {
    SCOPED_TRACE(file.name);
    CTempFolder folder;
    // No encoding is passed, so the encoding and the separator checked below are what the reader
    // worked out from the bytes.
    const SReadRows rows = ReadRows(folder, file.bytes);
    EXPECT_EQ(rows.arrRows, file.rows);
    EXPECT_EQ(rows.read.encoding, file.encoding);
    EXPECT_EQ(rows.read.chSeparator, file.separator);
    EXPECT_EQ(rows.read.bNotUtf8, file.bNotUtf8);
  }
}

TEST(DataFile, AGivenEncodingIsUsedAndItsInvalidBytesAreRefused) {
  CTempFolder folder;
  // E9 is a whole letter in Latin-1 but opens a longer sequence in UTF-8, which the comma after it
  // breaks. So the same kind of byte is read here and refused below, as the third character after
  // "ab".
  EXPECT_EQ(ReadRows(folder, "Name,Email\n\xE9,a@x.org\n", EDataEncoding::kLatin1).arrRows.at(1), "2:\xC3\xA9|a@x.org");
  try {
    ReadRows(folder, "Name,Email\nab\xE9,a@x.org\n", EDataEncoding::kUtf8);
    FAIL() << "read";
  } catch (const CBadInput& error) {
    // Just the end is compared, since the message starts with the path of the temporary folder.
    EXPECT_TRUE(std::string(error.what()).ends_with("people.csv, line 2, character 3: not valid UTF-8 text")) << error.what();
  }
}

struct SBadFile {
  const char* name;
  std::string bytes;
  std::string error;  // the end of the message
};

// A column is named by its number and header; a fault in the text by its character on the line.
TEST(DataFile, BadFilesAreRefusedNamingLineAndColumnOrCharacter) {
  const std::string strLong(kMaxValueBytes + 1, 'x');
  // An unclosed quote is reported where it opens, not at the end of the file where it is noticed.
  // The surplus third value has no header to quote, so its column is given by number alone. The
  // NUL case passes a length, as the string would otherwise end at that byte.
  const std::vector<SBadFile> arrFiles{
      {"QuoteThatNeverCloses", "Name,Email\nAnn,a@x.org\n\"Bob,b@x.org\n", "line 3, character 1: a quote that never closes"},
      {"MoreValuesThanColumns", "Name,Email\nAnn,a@x.org,extra\n",
       "line 2, column 3: the row has more values than the header has columns (2)"},
      {"NulByte", std::string("Name,Email\nAn\0n,a@x.org\n", 22), "line 2, character 3: not a text file (it holds a NUL byte)"},
      {"ValueOverOneMegabyte", "Name,Email\nAnn,\"a\r\n" + strLong + "\"\n", "line 2, column 2 (\"Email\"): a value longer than 1 MB"},
      {"BadUtf8AfterMark", "\xEF\xBB\xBFName,Email\nb\xFF,a@x.org\n", "line 2, character 2: not valid UTF-8 text"},
      {"LoneSurrogateInUtf16", Utf16(u"Name,Email\n\xDC00,a@x.org\n", true), "line 2, character 1: not valid UTF-16LE text"},
  };
  for (const SBadFile& file : arrFiles) {
    SCOPED_TRACE(file.name);
    CTempFolder folder;
    try {
      ReadRows(folder, file.bytes);
      // Unlike FAIL, this records the failure without leaving the test, so the remaining files are
      // still tried.
      ADD_FAILURE() << "read";
    } catch (const CBadInput& error) {
      EXPECT_TRUE(std::string(error.what()).ends_with("people.csv, " + file.error)) << error.what();
    }
  }
  CTempFolder folder;  // a value of exactly the limit is taken
  // Two rows are the header and the one person.
  EXPECT_EQ(ReadRows(folder, "Name,Email\n" + std::string(kMaxValueBytes, 'x') + ",a@x.org\n").arrRows.size(), 2u);
}

// A workbook is told apart by its first bytes, whatever its name, as a data file and as a do-not-send list.
TEST(DataFile, AWorkbookIsToldToBeSavedAsCsv) {
  // Both samples hold NUL bytes, so the workbook check has to come before the one that refuses a
  // NUL byte, or the user would get the less helpful message. The lengths keep those bytes in the
  // strings.
  const std::vector<std::pair<std::string, std::string>> arrWorkbooks{
      {"people.xlsx.csv", std::string("PK\x03\x04\x14\0\x06\0\x08\0\0\0!\0", 14)},  // .xlsx and .ods: zip
      {"people.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0", 12)},  // .xls: OLE2
  };
  for (const auto& [name, bytes] : arrWorkbooks) {
    CTempFolder folder;
    WriteFile(folder / name, bytes);
    // The whole message is compared here: it names the file but no line, as a workbook has no
    // lines of text to point at.
    const std::string strError = (folder / name).string() + ": a spreadsheet workbook: save it as CSV (UTF-8)";
    try {
      ReadDataFile(folder / name, EDataEncoding::kAuto, [](const SCsvRow&) {}, [] {});
      ADD_FAILURE() << name;
    } catch (const CBadInput& error) {
      EXPECT_EQ(error.what(), strError);
    }
    try {
      ReadExcludeList(folder / name, EDataEncoding::kAuto);
      ADD_FAILURE() << name;
    } catch (const CBadInput& error) {
      EXPECT_EQ(error.what(), strError);
    }
  }
}

TEST(DataColumns, MacroNamesKeepLettersAndDigitsOfAnyScript) {
  // A run of other characters becomes one underscore: the blank, hyphen and blank in "E-mail 1 -
  // Value" give a single one. At the start such a run gives nothing, at the end it still gives
  // one, hence "ZIP_CODE_US_". Letters without case stay as they are.
  const std::vector<std::pair<std::string, std::string>> arrNames{
      {"First name", "FIRST_NAME"},         {"Company", "COMPANY"},           {"Pr\xC3\xA9nom", "PR\xC3\x89NOM"},
      {"E-mail 1 - Value", "E_MAIL_1_VALUE"}, {" Zip code (US) ", "ZIP_CODE_US_"}, {"\xE5\x90\x8D\xE5\x89\x8D", "\xE5\x90\x8D\xE5\x89\x8D"},
      {"Pre\xCC\x81nom", "PRE\xCC\x81NOM"},  // a combining accent is part of the letter
  };
  for (const auto& [name, macro] : arrNames) EXPECT_EQ(ColumnMacroName(name), macro) << name;
}

std::vector<std::string> Header(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

TEST(DataColumns, FindsTheAddressAndNameColumnsOfContactExports) {
  // Outlook's contact export: the first address column, not the second.
  const SDataColumns outlook =
      ReadDataColumns(Header({"First Name", "Last Name", "E-mail 2 Address", "E-mail Address"}), std::nullopt, std::nullopt);
  // Indexes count from 0. The second address stands before the first in this header, so taking the
  // leftmost address column would give 2.
  EXPECT_EQ(outlook.nAddress, 3u);
  EXPECT_EQ(outlook.nFirstName, 0u);
  EXPECT_EQ(outlook.nLastName, 1u);
  EXPECT_EQ(outlook.nFullName, SDataColumns::kNone);
  // Google's.
  const SDataColumns google =
      ReadDataColumns(Header({"Name", "Given Name", "Family Name", "E-mail 1 - Value", "Attachments"}), std::nullopt, std::nullopt);
  EXPECT_EQ(google.nAddress, 3u);
  EXPECT_EQ(google.nFullName, 0u);
  EXPECT_EQ(google.nAttachments, 4u);
  // Columns the user names.
  const SDataColumns named = ReadDataColumns(Header({"Email", "Work mail", "Files"}), "work mail", "Files");
  // The name given wins over "Email", which would be found without it, and is matched whatever its
  // case.
  EXPECT_EQ(named.nAddress, 1u);
  EXPECT_EQ(named.nAttachments, 2u);
}

struct SLocalExport {
  const char* language;
  std::vector<std::string> header;
  std::size_t nAddress, nFirstName, nLastName, nFullName;
};

// Outlook's contact export in other languages: the first address column, not the second, and the names.
TEST(DataColumns, FindsTheColumnsOfContactExportsInOtherLanguages) {
  constexpr std::size_t kNone = SDataColumns::kNone;
  // The numbers are indexes into the header. Names that merely contain a known one, such as
  // "Weitere Vornamen" or "Deuxième prénom", must not be taken for the first name. In the last
  // case both spellings of the French first name are present and the earlier one is used; their
  // macro names differ in bytes, so the header is not refused as a repeat.
  const std::vector<SLocalExport> arrExports{
      {"German", {"Anrede", "Vorname", "Weitere Vornamen", "Nachname", "E-Mail 2: Adresse", "E-Mail-Adresse"}, 5, 1, 3, kNone},
      {"French", {"Pr\xC3\xA9nom", "Deuxi\xC3\xA8me pr\xC3\xA9nom", "Nom", "Adresse de messagerie"}, 3, 0, 2, kNone},
      {"Spanish", {"Nombre", "Segundo nombre", "Apellidos", "Direcci\xC3\xB3n de correo electr\xC3\xB3nico"}, 3, 0, 2, kNone},
      {"Italian", {"Nome", "Secondo nome", "Cognome", "Indirizzo posta elettronica"}, 3, 0, 2, kNone},
      {"Dutch", {"Voornaam", "Middelste naam", "Achternaam", "E-mailadres", "Volledige naam"}, 3, 0, 2, 4},
      {"Portuguese", {"Nome pr\xC3\xB3prio", "Apelido", "Endere\xC3\xA7o de email"}, 2, 0, 1, kNone},
      // Capitals, and an accent as a Mac writes it (e and a combining acute).
      {"FoldedAndDecomposed", {"PR\xC3\x89NOM", "NOM", "Courriel", "Nom complet", "Pre\xCC\x81nom"}, 2, 0, 1, 3},
  };
  for (const SLocalExport& expected : arrExports) {
    SCOPED_TRACE(expected.language);
    const SDataColumns columns = ReadDataColumns(expected.header, std::nullopt, std::nullopt);
    EXPECT_EQ(columns.nAddress, expected.nAddress);
    EXPECT_EQ(columns.nFirstName, expected.nFirstName);
    EXPECT_EQ(columns.nLastName, expected.nLastName);
    EXPECT_EQ(columns.nFullName, expected.nFullName);
  }
}

TEST(DataColumns, RefusesHeadersThatCannotBeUsed) {
  // A repeat is reported at the later of the two columns, with both names as the header spells
  // them. A missing address column belongs to no column, so that error names the line alone.
  const std::vector<std::pair<std::vector<std::string>, std::string>> arrHeaders{
      {Header({"Email", "First name", "First_Name"}),
       "line 1, column 3 (\"First_Name\"): the columns \"First name\" and \"First_Name\" both give <%FIRST_NAME%>"},
      {Header({"Name", "Phone"}), "line 1: no address column"},
      {Header({"Email", "Recipient first name"}),
       "line 1, column 2 (\"Recipient first name\"): the column \"Recipient first name\" gives <%RECIPIENT_FIRST_NAME%>, which is a built-in macro"},
  };
  for (const auto& [header, message] : arrHeaders) {
    try {
      ReadDataColumns(header, std::nullopt, std::nullopt);
      ADD_FAILURE() << message;
    } catch (const CDataError& error) {
      const std::string strText = error.Where() + ": " + error.what();
      EXPECT_TRUE(strText.starts_with(message)) << strText;
    }
  }
  // A column the user names must exist: there is no falling back to "Email", though it would have
  // been found unasked.
  EXPECT_THROW(ReadDataColumns(Header({"Email"}), "Mail address", std::nullopt), CDataError);
}

// A wide header: every column keeps its own macro in order, the address column is found at its end, and
// a repeat far from the column it repeats is named with that first one.
TEST(DataColumns, AHeaderOfManyColumnsGivesEachItsMacro) {
  constexpr std::size_t kColumns = 100000;
  std::vector<std::string> arrHeader;
  for (std::size_t n = 1; n < kColumns; ++n) arrHeader.push_back("Column " + std::to_string(n));
  arrHeader.push_back("E-mail Address");
  const SDataColumns columns = ReadDataColumns(arrHeader, std::nullopt, std::nullopt);
  // An assertion, because the lines below index up to the last token but one.
  ASSERT_EQ(columns.arrTokens.size(), kColumns);
  EXPECT_EQ(columns.arrTokens[0], u"<%COLUMN_1%>");
  EXPECT_EQ(columns.arrTokens[kColumns - 2], u"<%COLUMN_99999%>");
  EXPECT_EQ(columns.nAddress, kColumns - 1);

  // This repeats the second column from 99,998 columns further on. It also takes away the address
  // column, so the repeat has to be reported ahead of the missing address.
  arrHeader.back() = "column_2";
  try {
    ReadDataColumns(arrHeader, std::nullopt, std::nullopt);
    ADD_FAILURE() << "a repeated macro was not refused";
  } catch (const CDataError& error) {
    EXPECT_EQ(error.Where() + ": " + error.what(),
              "line 1, column 100000 (\"column_2\"): the columns \"Column 2\" and \"column_2\" both give <%COLUMN_2%>");
  }
}

}  // namespace
}  // namespace solvane::cli::testing

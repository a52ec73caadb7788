#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "cli/data/csv_reader.h"
#include "cli/errors/errors.h"
#include "cli/data/text_decoder.h"

namespace solvane::cli {

// A spreadsheet workbook given where a CSV file is read, said apart from other bytes that are not text.
class CWorkbookFile : public CBadInput {
 public:
  using CBadInput::CBadInput;
};

// "people.csv, line 3, column 2 ("Vorname"): <text>", the place as CDataError::Where says it.
std::string DataErrorText(const std::filesystem::path& file, const CDataError& error);

// How a data file was read.
struct SDataFileRead {
  EDataEncoding encoding = EDataEncoding::kUtf8;
  char chSeparator = ',';
  bool bNotUtf8 = false;  // no mark, not valid UTF-8, and no encoding given: read as Windows-1252
};

// Reads a data file as CSV, streamed, into the sink: the header row first, then every row in order.
// A file that no mark and no given encoding explains and that is not valid UTF-8 is read again from the
// start as Windows-1252, as Excel writes a plain CSV; `restart` is called first, to forget the rows
// the sink had. Throws CWorkbookFile for a workbook (by its first bytes, whatever its name), CBadInput with DataErrorText for a file that cannot be read, bytes that are not
// text, and what CCsvReader refuses; a CDataError the sink throws is reported the same way. Given pText,
// the decoded text is kept there whole, so that a row's nOffset is its place in it.
SDataFileRead ReadDataFile(const std::filesystem::path& file, EDataEncoding encoding, const CCsvReader::RowSink& sink,
                           const std::function<void()>& restart, std::string* pText = nullptr);

}  // namespace solvane::cli

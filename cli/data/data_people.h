#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "cli/data/data_columns.h"
#include "cli/data/data_file.h"
#include "cli/data/data_source.h"
#include "macros/macro_table.h"
#include "state/recipient_list.h"

namespace solvane::cli {

// A macro the message uses, what gives it, and how many of the people leave it empty.
struct SUsedMacro {
  std::u16string strToken;
  std::size_t nColumn = SDataColumns::kNone;  // the column that gives it, if any
  std::optional<MacroId> builtIn;             // a built-in macro
  std::size_t nEmpty = 0;
};

// Some lines of the file, with how many there are in all.
struct SLineList {
  static constexpr std::size_t kKept = 10;
  std::vector<std::string> arrFirst;  // the first kKept, each "line N" with what it is
  std::size_t nCount = 0;

  void Add(std::string text) {
    if (arrFirst.size() < kKept) arrFirst.push_back(std::move(text));
    ++nCount;
  }
};

// A person's row in the data file's text: where it starts, and its line.
struct SDataRow {
  std::size_t nOffset = 0;
  std::size_t nLine = 0;
};

// The people of a data file, in file order: the file's text is held once, and each person is the place
// of their row in it, read again when their record is made (CPersonRecords).
struct SDataPeople {
  std::filesystem::path file;
  SDataColumns columns;
  SDataFileRead read;
  std::string strText;            // the file's text, decoded to UTF-8
  std::vector<SDataRow> arrRows;  // each person's row
  std::vector<SUsedMacro> arrUsed;  // set by CountEmptyValues
  SLineList repeats;     // a later row of an address, left out
  SLineList noAddress;   // a row with an empty address cell, left out
  SLineList notAddress;  // a row whose address cell is no e-mail address: that person gets no copy
  SLineList withEmpty;   // a row that leaves a macro in use empty
  std::size_t nExcluded = 0;
  std::size_t nRows = 0;
};

// Reads the people of a data file. A repeated address keeps its first row; people on the exclude list
// are left out. Throws CBadInput naming the file, line and column for a file that cannot be used.
std::unique_ptr<SDataPeople> ReadDataPeople(const SDataSource& source,
                                            const std::unordered_set<std::u16string>& setExcluded);

// Counts, for each token the message uses (each a known macro of the run), the people who leave it
// empty, and lists their rows in withEmpty. A built-in macro with a column of its own is empty where
// the cell is, even though a name is then derived from the address.
void CountEmptyValues(SDataPeople& people, std::span<const std::u16string> usedTokens);

}  // namespace solvane::cli

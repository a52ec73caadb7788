#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cli/data/data_columns.h"
#include "cli/data/data_file.h"
#include "cli/data/data_source.h"
#include "sending/personalize_item.h"
#include "state/recipient_list.h"

namespace solvane::cli {

// A macro token the message uses, and where it first stands ("the Subject", "the HTML part").
struct SMacroUse {
  std::u16string strToken;
  std::string strWhere;
};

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

// The people of a data file, in file order, each with the values of the macros the message uses.
struct SDataPeople {
  SDataColumns columns;
  SDataFileRead read;
  std::vector<std::unique_ptr<SRecipientItem>> arrRecords;
  std::vector<std::size_t> arrLines;  // the line of each record
  // The files of each person who has some, by normalised address, as paths to open.
  std::unordered_map<std::u16string, std::vector<std::filesystem::path>> mapAttachments;
  std::vector<SUsedMacro> arrUsed;
  SLineList repeats;     // a later row of an address, left out
  SLineList noAddress;   // a row with an empty address cell, left out
  SLineList withEmpty;   // a row that leaves a macro in use empty
  std::size_t nExcluded = 0;
  std::size_t nRows = 0;

  // The forms the copies are personalised with: the five macros' and those of the columns in use, whose
  // values are each record's Columns in order.
  SMacroFormSet forms;
  std::vector<SMacroForm> arrSubjectForms, arrPlainForms, arrHtmlForms;
  std::deque<std::u16string> arrFormTokens;  // the texts the column forms view
};

// Reads the people of a data file for a message that uses these macros. Built-in macros come from their
// columns when the file has them and the cell is not empty, and are otherwise derived as for an address
// file's entries; a repeated address keeps its first row; people on the exclude list are left out.
// Throws CBadInput naming the file, line and column for a file that cannot be used, and naming the
// macro and where it is for a macro that nothing gives.
std::unique_ptr<SDataPeople> ReadDataPeople(const SDataSource& source, const std::vector<SMacroUse>& arrUses,
                                            const std::unordered_set<std::u16string>& setExcluded);

}  // namespace solvane::cli

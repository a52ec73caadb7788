#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_table.h"

namespace solvane::cli {

// The macro name of a column: its name (trimmed) in capitals, letters, marks and digits of any script
// kept, each run of other characters turned into "_" ("First name" gives FIRST_NAME).
std::string ColumnMacroName(std::string_view columnName);

// The name with case, blanks, "-" and "_" left out, as the well-known columns are recognised.
std::string ColumnKey(std::string_view columnName);

// What the header row of a data file says: each column's name and macro, and the columns that give the
// address, the files, and the built-in macros.
struct SDataColumns {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::vector<std::string> arrNames;   // as the header has them
  std::vector<std::u16string> arrTokens;  // "<%NAME%>" of each column; empty for a column without a name
  std::size_t nAddress = kNone;
  std::size_t nAttachments = kNone;
  std::size_t nFullName = kNone;
  std::size_t nFirstName = kNone;
  std::size_t nLastName = kNone;
  std::size_t nList = kNone;

  // The column giving that built-in macro, or kNone.
  std::size_t BuiltIn(MacroId id) const;
};

// Which column is which, by the header and the column names the user gave. Throws CDataError (line 1,
// the column at fault) for two columns giving the same macro, a column giving a built-in macro, no
// address column, or a named column that is not there.
SDataColumns ReadDataColumns(std::span<const std::string> header, const std::optional<std::string>& addressColumn,
                             const std::optional<std::string>& attachColumn);

}  // namespace solvane::cli

#include "cli/app/data_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "cli/data/exclude_list.h"
#include "cli/data/person_records.h"
#include "cli/files/atomic_file.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

// Every file of every person is opened once before anything is sent; all that cannot be are listed.
void CheckAttachments(const SDataPeople& people, const SDataSource& source) {
  if (people.columns.nAttachments == SDataColumns::kNone) return;
  std::string strProblems;
  std::size_t nProblems = 0;
  CPersonRecords records(people);
  for (const SDataRow& row : people.arrRows) {
    for (const fs::path file : records.Attachments(records.Values(row))) {
      const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      std::error_code error;
      const int nError = fd < 0 ? errno : fs::is_directory(file, error) ? EISDIR : 0;
      if (fd >= 0) ::close(fd);
      if (nError == 0) continue;
      ++nProblems;
      strProblems += "\n  line " + std::to_string(row.nLine) + ": " + file.string() + ": " + std::strerror(nError);
    }
  }
  if (nProblems > 0) {
    throw CBadInput(source.file.string() + ": " + std::to_string(nProblems) +
                    (nProblems == 1 ? " attachment cannot" : " attachments cannot") + " be read:" + strProblems);
  }
}

// "1 row" or "2 rows", with the verb that goes with it when one is given.
std::string Counted(std::size_t n, std::string_view one, std::string_view many, std::string_view verbOne = "",
                    std::string_view verbMany = "") {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many) +
         (verbOne.empty() ? "" : " " + std::string(n == 1 ? verbOne : verbMany));
}

// nCount is the full number and arrFirst holds the entries that are spelled out. With 12 counted
// and 10 held, the text is the 10 joined by commas and " and 2 more".
std::string Listed(const SLineList& list) {
  std::string strText;
  for (const std::string& line : list.arrFirst) strText += (strText.empty() ? "" : ", ") + line;
  if (list.nCount > list.arrFirst.size()) strText += " and " + std::to_string(list.nCount - list.arrFirst.size()) + " more";
  return strText;
}

}  // namespace

std::unique_ptr<SDataPeople> ReadDataInput(const SDataSource& source) {
  std::unordered_set<std::u16string> setExcluded;
  try {
    if (source.exclude) setExcluded = ReadExcludeList(*source.exclude, source.encoding);
  } catch (const CStoreError& error) {
    throw CBadInput(error.what());
  }
  return ReadDataPeople(source, setExcluded);
}

void CheckDataInput(SDataPeople& people, const SDataSource& source, std::span<const std::u16string> usedTokens) {
  CountEmptyValues(people, usedTokens);
  CheckAttachments(people, source);
  if (source.bRequireValues && people.withEmpty.nCount > 0) {
    throw CBadInput(source.file.string() + ": " + Counted(people.withEmpty.nCount, "row", "rows", "leaves", "leave") +
                    " a macro the message uses empty (--require-values): " + Listed(people.withEmpty));
  }
}

std::vector<std::string> DataNotes(const SDataPeople& people, const SDataSource& source) {
  std::vector<std::string> arrNotes;
  const std::string strFile = source.file.string();
  if (people.read.bNotUtf8) {
    arrNotes.push_back(strFile + " is not UTF-8: read as Windows-1252 (--data-encoding names another encoding)");
  }
  // "1 row of people.csv has ...: line 3" or "2 rows of people.csv have ...: line 3, line 7".
  const auto rowsNote = [&](const SLineList& rows, std::string_view one, std::string_view many) {
    if (rows.nCount == 0) return;
    arrNotes.push_back(Counted(rows.nCount, "row", "rows") + " of " + strFile + " " +
                       std::string(rows.nCount == 1 ? one : many) + ": " + Listed(rows));
  };
  rowsNote(people.noAddress, "has no address and is left out", "have no address and are left out");
  rowsNote(people.notAddress, "has an address that is not an e-mail address, and gets no copy",
           "have addresses that are not e-mail addresses, and get no copy");
  if (people.repeats.nCount > 0) {
    arrNotes.push_back(Counted(people.repeats.nCount, "repeated address", "repeated addresses") + " in " + strFile +
                       (people.repeats.nCount == 1 ? " is" : " are") +
                       " left out (the first row of each is kept): " + Listed(people.repeats));
  }
  if (people.nExcluded > 0) {
    arrNotes.push_back(Counted(people.nExcluded, "person", "people") + " of " + strFile +
                       (people.nExcluded == 1 ? " is" : " are") + " on the do-not-send list " +
                       source.exclude->string() + (people.nExcluded == 1 ? " and gets no copy" : " and get no copy"));
  }
  return arrNotes;
}

std::string DataSummary(const SDataPeople& people) {
  std::string strText;
  if (people.repeats.nCount > 0) strText += "; " + Counted(people.repeats.nCount, "repeated address", "repeated addresses") + " left out";
  if (people.nExcluded > 0) strText += "; " + std::to_string(people.nExcluded) + " excluded";
  if (people.withEmpty.nCount > 0) {
    strText += "; " + Counted(people.withEmpty.nCount, "row", "rows", "leaves", "leave") +
               " a macro empty: " + Listed(people.withEmpty);
  }
  return strText;
}

}  // namespace solvane::cli

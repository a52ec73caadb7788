#include "cli/data/data_people.h"

#include <algorithm>
#include <string_view>

#include "cli/errors/errors.h"
#include "sending/file_worker.h"
#include "sending/recipient_names.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

std::u16string TrimmedUtf16(std::string_view value) { return std::u16string(text::TrimWhiteSpace(text::FromUtf8(value))); }

// A name goes into one-line texts (a subject, a report row): its line breaks become spaces.
std::u16string OneLine(std::u16string text) {
  std::replace_if(text.begin(), text.end(), [](char16_t ch) { return ch == u'\r' || ch == u'\n'; }, u' ');
  return text;
}

std::string Utf8(std::u16string_view text) { return text::ToUtf8(text); }

// Fills SDataPeople from the rows as they come.
class CPeopleReader {
 public:
  CPeopleReader(const SDataSource& source, const std::unordered_set<std::u16string>& setExcluded)
      : m_source(source),
        m_setExcluded(setExcluded),
        m_folder(source.file.parent_path()),
        m_strListName(AddressFileBaseName(text::FromUtf8(source.file.string()), u'/')) {
    Reset();
  }

  void Reset() {
    m_spPeople = std::make_unique<SDataPeople>();
    m_mapSeen.clear();
    m_bHeader = true;
  }

  void OnRow(const SCsvRow& row) {
    if (m_bHeader) {
      m_bHeader = false;
      OnHeader(row.values);
      return;
    }
    SDataPeople& people = *m_spPeople;
    ++people.nRows;
    const auto line = [&] { return "line " + std::to_string(row.nLine); };
    const std::u16string strCell = TrimmedUtf16(row.values[people.columns.nAddress]);
    if (strCell.empty()) {
      people.noAddress.Add(line());
      return;
    }
    std::u16string strAddress = NormaliseAddress(strCell);
    if (const auto it = m_mapSeen.find(strAddress); it != m_mapSeen.end()) {
      people.repeats.Add(line() + " (" + Utf8(strAddress) + ", first on line " + std::to_string(it->second) + ")");
      return;
    }
    if (const auto itExcluded = m_setExcluded.find(strAddress); itExcluded != m_setExcluded.end()) {
      ++people.nExcluded;
      m_mapSeen.emplace(*itExcluded, row.nLine);
      return;
    }
    auto pRecord = MakeRecord(row.values, std::move(strAddress));
    pRecord->Line = row.nLine;
    AddAttachments(row.values, *pRecord);
    m_mapSeen.emplace(pRecord->EmailAddress, row.nLine);
    people.arrRecords.push_back(std::move(pRecord));
  }

  std::unique_ptr<SDataPeople> Take() { return std::move(m_spPeople); }

 private:
  void OnHeader(std::span<const std::string> header) {
    m_spPeople->columns = ReadDataColumns(header, m_source.emailColumn, m_source.attachColumn);
  }

  std::u16string Cell(std::span<const std::string> values, std::size_t nColumn) const {
    return nColumn == SDataColumns::kNone ? std::u16string() : OneLine(TrimmedUtf16(values[nColumn]));
  }

  std::unique_ptr<SRecipientItem> MakeRecord(std::span<const std::string> values, std::u16string strAddress) const {
    const SDataColumns& columns = m_spPeople->columns;
    auto pRecord = std::make_unique<SRecipientItem>();
    const std::u16string strFirst = Cell(values, columns.nFirstName);
    const std::u16string strLast = Cell(values, columns.nLastName);
    pRecord->FullName = Cell(values, columns.nFullName);
    if (pRecord->FullName.empty()) {
      pRecord->FullName = strFirst.empty() || strLast.empty() ? strFirst + strLast : strFirst + u" " + strLast;
    }
    if (pRecord->FullName.empty()) pRecord->FullName = TextEntryNames(strAddress).FullName;
    const SNameSplit split = SplitAtSpaces(pRecord->FullName);
    pRecord->FirstName = strFirst.empty() ? std::u16string(split.FirstName) : strFirst;
    pRecord->LastName = strLast.empty() ? std::u16string(split.LastName) : strLast;
    pRecord->DistListName = Cell(values, columns.nList);
    if (pRecord->DistListName.empty()) pRecord->DistListName = m_strListName;
    pRecord->EmailAddress = std::move(strAddress);
    pRecord->Columns.reserve(values.size());
    for (const std::string& value : values) pRecord->Columns.push_back(text::FromUtf8(value));
    return pRecord;
  }

  // The paths of the attachments cell, parted at ";", each relative to the data file's folder.
  void AddAttachments(std::span<const std::string> values, SRecipientItem& record) const {
    const std::size_t nColumn = m_spPeople->columns.nAttachments;
    if (nColumn == SDataColumns::kNone) return;
    const std::string_view cell = values[nColumn];
    for (std::size_t nStart = 0; nStart <= cell.size();) {
      const std::size_t nEnd = std::min(cell.find(';', nStart), cell.size());
      const std::string strPath = text::ToUtf8(text::TrimWhiteSpace(text::FromUtf8(cell.substr(nStart, nEnd - nStart))));
      if (!strPath.empty()) record.Attachments.push_back((m_folder / fs::path(strPath)).u16string());
      nStart = nEnd + 1;
    }
  }

  const SDataSource& m_source;
  const std::unordered_set<std::u16string>& m_setExcluded;
  const fs::path m_folder;
  const std::u16string m_strListName;
  std::unique_ptr<SDataPeople> m_spPeople;
  // Every address met so far, with its first line: views of the records' addresses, or of the exclude
  // list's.
  std::unordered_map<std::u16string_view, std::size_t> m_mapSeen;
  bool m_bHeader = true;
};

}  // namespace

std::unique_ptr<SDataPeople> ReadDataPeople(const SDataSource& source,
                                            const std::unordered_set<std::u16string>& setExcluded) {
  CPeopleReader reader(source, setExcluded);
  const SDataFileRead read = ReadDataFile(
      source.file, source.encoding, [&](const SCsvRow& row) { reader.OnRow(row); }, [&] { reader.Reset(); });
  std::unique_ptr<SDataPeople> spPeople = reader.Take();
  if (spPeople->columns.arrNames.empty()) throw CBadInput(source.file.string() + ": the data file is empty");
  spPeople->read = read;
  return spPeople;
}

}  // namespace solvane::cli

namespace solvane::cli {

void CountEmptyValues(SDataPeople& people, std::span<const std::u16string> usedTokens) {
  const SDataColumns& columns = people.columns;
  people.arrUsed.clear();
  for (const std::u16string& strToken : usedTokens) {
    SUsedMacro used;
    used.strToken = strToken;
    const auto itMacro = std::find_if(kMacros.begin(), kMacros.end(), [&](const SMacro& m) { return m.Plain == strToken; });
    if (itMacro != kMacros.end()) {
      used.builtIn = static_cast<MacroId>(itMacro - kMacros.begin());
      used.nColumn = columns.BuiltIn(*used.builtIn);
    } else if (const auto itColumn = std::find(columns.arrTokens.begin(), columns.arrTokens.end(), strToken);
               itColumn != columns.arrTokens.end()) {
      used.nColumn = static_cast<std::size_t>(itColumn - columns.arrTokens.begin());
    }
    people.arrUsed.push_back(std::move(used));
  }
  for (const std::unique_ptr<SRecipientItem>& pRecord : people.arrRecords) {
    std::string strEmpty;
    for (SUsedMacro& used : people.arrUsed) {
      const bool bEmpty = used.nColumn != SDataColumns::kNone
                              ? text::TrimWhiteSpace(pRecord->Columns[used.nColumn]).empty()
                              : used.builtIn && (pRecord.get()->*GetMacro(*used.builtIn).Value).empty();
      if (!bEmpty) continue;
      ++used.nEmpty;
      strEmpty += (strEmpty.empty() ? "" : ", ") + Utf8(used.strToken);
    }
    if (!strEmpty.empty()) people.withEmpty.Add("line " + std::to_string(pRecord->Line) + " (" + strEmpty + ")");
  }
}

}  // namespace solvane::cli

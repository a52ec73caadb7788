/*
 * Reads a data file into the list of people to write to, and counts which macros they leave empty.
 * ReadDataPeople streams rows into CPeopleReader, which takes the first as the header and sorts
 * out rows without an address, repeats and excluded people. People are kept as offsets into the
 * decoded text, so that text must stay with them unchanged. CountEmptyValues runs afterwards over
 * the people who remain.
 */
#include "cli/data/data_people.h"

#include "cli/mime/header_text.h"

#include <algorithm>
#include <string_view>

#include "cli/data/person_records.h"
#include "cli/data/seen_rows.h"
#include "cli/errors/errors.h"
#include "sending/recipient_names.h"
#include "text/fold.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace solvane::cli {
namespace {

std::string Utf8(std::u16string_view text) { return text::ToUtf8(text); }

// Fills SDataPeople from the rows as they come: the rows of people are kept as places in the text, and
// an address is checked against those before it by reading their rows again.
class CPeopleReader {
 public:
  // Keeps references to all three arguments, which must outlive the reader, and hands m_seen a
  // callback bound to this object, which therefore must stay where it is.
  CPeopleReader(const SDataSource& source, const std::unordered_set<std::u16string>& setExcluded, const std::string& strText)
      : m_source(source),
        m_setExcluded(setExcluded),
        m_strText(strText),
        m_seen([this](std::size_t nRow) { return SeenAddress(nRow); }) {
    Reset();
  }

  // Also the restart when the file is decoded a second time: offsets and row numbers from the
  // first decoding do not fit the new text, so the people, the seen rows and the flags go
  // together.
  void Reset() {
    m_spPeople = std::make_unique<SDataPeople>();
    m_spPeople->file = m_source.file;
    m_seen.Clear();
    m_arrExcluded.clear();
    m_bHeader = true;
  }

  void OnRow(const SCsvRow& row) {
    if (m_bHeader) {
      m_bHeader = false;
      m_spPeople->columns = ReadDataColumns(row.values, m_source.emailColumn, m_source.attachColumn);
      m_spRowReader = std::make_unique<CCsvReader>(row.chSeparator, row.values.size());
      return;
    }
    SDataPeople& people = *m_spPeople;
    // Counts each row after the header, those left out below included.
    ++people.nRows;
    const auto line = [&] { return "line " + std::to_string(row.nLine); };
    const std::string_view address = text::TrimWhiteSpaceUtf8(row.values[people.columns.nAddress]);
    if (address.empty()) {
      people.noAddress.Add(line());
      return;
    }
    // Someone on the do-not-send list stays among the rows until the end, so that a later row of their
    // address is a repeat as well.
    if (const auto nFirst = m_seen.Offer(address, people.arrRows.size())) {
      people.repeats.Add(line() + " (" + text::FoldLowerAZ(address) + ", first on line " +
                         std::to_string(people.arrRows[*nFirst].nLine) + ")");
      return;
    }
    // With an empty list the address is neither converted nor normalised.
    const bool bExcluded = !m_setExcluded.empty() && m_setExcluded.contains(NormaliseAddress(text::FromUtf8(address)));
    people.nExcluded += bExcluded;
    // Such a row is listed but still kept among the people.
    if (!bExcluded && !IsPlainAddress(address)) people.notAddress.Add(line() + " (" + std::string(address) + ")");
    // One flag for each entry of arrRows. Each row that passes the repeat check must be added to
    // both, because its number was already offered to m_seen as the index it would get.
    m_arrExcluded.push_back(bExcluded);
    people.arrRows.push_back({row.nOffset, row.nLine});
  }

  // Closes the gaps in place and keeps the order: flags 0, 1, 0 leave rows 0 and 2. Call it once
  // after the last row; m_seen's row numbers no longer fit and m_spPeople is null until Reset.
  std::unique_ptr<SDataPeople> Take() {
    std::vector<SDataRow>& arrRows = m_spPeople->arrRows;
    if (m_spPeople->nExcluded > 0) {
      std::size_t nKept = 0;
      for (std::size_t n = 0; n < arrRows.size(); ++n) {
        if (!m_arrExcluded[n]) arrRows[nKept++] = arrRows[n];
      }
      arrRows.resize(nKept);
    }
    return std::move(m_spPeople);
  }

 private:
  // Works during reading because ReadDataFile appends each piece to the text before parsing it.
  // Offsets survive the text's growth where views would not. Having its own CSV reader leaves the
  // current row's values untouched; the view returned lasts until the next call.
  std::string_view SeenAddress(std::size_t nRow) {
    const std::span<const std::string> values =
        m_spRowReader->ReadRow(std::string_view(m_strText).substr(m_spPeople->arrRows[nRow].nOffset));
    return text::TrimWhiteSpaceUtf8(values[m_spPeople->columns.nAddress]);
  }

  const SDataSource& m_source;
  const std::unordered_set<std::u16string>& m_setExcluded;
  const std::string& m_strText;  // the text read so far
  std::unique_ptr<SDataPeople> m_spPeople;
  std::unique_ptr<CCsvReader> m_spRowReader;  // reads a row met before again
  CSeenRows m_seen;
  std::vector<bool> m_arrExcluded;  // of each row kept so far
  bool m_bHeader = true;
};

}  // namespace

std::unique_ptr<SDataPeople> ReadDataPeople(const SDataSource& source,
                                            const std::unordered_set<std::u16string>& setExcluded) {
  std::string strText;
  CPeopleReader reader(source, setExcluded, strText);
  const SDataFileRead read = ReadDataFile(
      source.file, source.encoding, [&](const SCsvRow& row) { reader.OnRow(row); }, [&] { reader.Reset(); }, &strText);
  std::unique_ptr<SDataPeople> spPeople = reader.Take();
  // No names means that no header row arrived, as with a file of blank lines. A header without
  // rows passes.
  if (spPeople->columns.arrNames.empty()) throw CBadInput(source.file.string() + ": the data file is empty");
  spPeople->read = read;
  // Moved only after the last row, since the reader refers to this string while reading.
  spPeople->strText = std::move(strText);
  return spPeople;
}

void CountEmptyValues(SDataPeople& people, std::span<const std::u16string> usedTokens) {
  const SDataColumns& columns = people.columns;
  people.arrUsed.clear();
  for (const std::u16string& strToken : usedTokens) {
    SUsedMacro used;
    used.strToken = strToken;
    const auto itMacro = std::find_if(kMacros.begin(), kMacros.end(), [&](const SMacro& m) { return m.Plain == strToken; });
    if (itMacro != kMacros.end()) {
      // The position in kMacros is taken as the MacroId, so the table must keep the order of the
      // enumeration.
      used.builtIn = static_cast<MacroId>(itMacro - kMacros.begin());
      used.nColumn = columns.BuiltIn(*used.builtIn);
    } else if (const auto itColumn = std::find(columns.arrTokens.begin(), columns.arrTokens.end(), strToken);
               itColumn != columns.arrTokens.end()) {
      used.nColumn = static_cast<std::size_t>(itColumn - columns.arrTokens.begin());
    }
    people.arrUsed.push_back(std::move(used));
  }
  // A built-in macro without a column has the value the record derives; only then are the names made.
  const bool bDerived = std::any_of(people.arrUsed.begin(), people.arrUsed.end(), [](const SUsedMacro& used) {
    return used.nColumn == SDataColumns::kNone && used.builtIn;
  });
  CPersonRecords records(people);
  for (const SDataRow& row : people.arrRows) {
    const std::span<const std::string> values = records.Values(row);
    // Null unless some macro needs a derived value; the test below dereferences it in just that
    // case.
    const std::unique_ptr<SRecipientItem> pRecord = bDerived ? records.NamedRecord(values) : nullptr;
    std::string strEmpty;
    for (SUsedMacro& used : people.arrUsed) {
      // A token that is neither a column nor a built-in macro counts as not empty.
      const bool bEmpty = used.nColumn != SDataColumns::kNone
                              ? text::TrimWhiteSpaceUtf8(values[used.nColumn]).empty()
                              : used.builtIn && (pRecord.get()->*GetMacro(*used.builtIn).Value).empty();
      if (!bEmpty) continue;
      ++used.nEmpty;
      strEmpty += (strEmpty.empty() ? "" : ", ") + Utf8(used.strToken);
    }
    if (!strEmpty.empty()) people.withEmpty.Add("line " + std::to_string(row.nLine) + " (" + strEmpty + ")");
  }
}

}  // namespace solvane::cli

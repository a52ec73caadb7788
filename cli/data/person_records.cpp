#include "cli/data/person_records.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "sending/file_worker.h"
#include "sending/recipient_names.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace solvane::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::uintptr_t kReleaseBytes = 1 << 20;

std::u16string TrimmedUtf16(std::string_view value) { return text::FromUtf8(text::TrimWhiteSpaceUtf8(value)); }

// A name goes into one-line texts (a subject, a report row): its line breaks become spaces.
std::u16string OneLine(std::u16string text) {
  std::replace_if(text.begin(), text.end(), [](char16_t ch) { return ch == u'\r' || ch == u'\n'; }, u' ');
  return text;
}

std::u16string Cell(std::span<const std::string> values, std::size_t nColumn) {
  return nColumn == SDataColumns::kNone ? std::u16string() : OneLine(TrimmedUtf16(values[nColumn]));
}

}  // namespace

CPersonRecords::CPersonRecords(const SDataPeople& people)
    : m_people(people),
      m_reader(people.read.chSeparator, people.columns.arrNames.size()),
      m_folder(people.file.parent_path()),
      m_strListName(AddressFileBaseName(text::FromUtf8(people.file.string()), u'/')) {}

std::span<const std::string> CPersonRecords::Values(const SDataRow& row) {
  return m_reader.ReadRow(std::string_view(m_people.strText).substr(row.nOffset));
}

std::unique_ptr<SRecipientItem> CPersonRecords::NamedRecord(std::span<const std::string> values) const {
  const SDataColumns& columns = m_people.columns;
  auto pRecord = std::make_unique<SRecipientItem>();
  const std::u16string strFirst = Cell(values, columns.nFirstName);
  const std::u16string strLast = Cell(values, columns.nLastName);
  std::u16string strAddress = NormaliseAddress(TrimmedUtf16(values[columns.nAddress]));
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
  return pRecord;
}

std::unique_ptr<SRecipientItem> CPersonRecords::Record(const SDataRow& row, std::span<const std::string> values) const {
  std::unique_ptr<SRecipientItem> pRecord = NamedRecord(values);
  pRecord->Columns.reserve(values.size());
  for (const std::string& value : values) pRecord->Columns.push_back(text::FromUtf8(value));
  pRecord->Attachments = Attachments(values);
  pRecord->Line = row.nLine;
  return pRecord;
}

std::vector<std::u16string> CPersonRecords::Attachments(std::span<const std::string> values) const {
  std::vector<std::u16string> arrFiles;
  const std::size_t nColumn = m_people.columns.nAttachments;
  if (nColumn == SDataColumns::kNone) return arrFiles;
  const std::string_view cell = values[nColumn];
  for (std::size_t nStart = 0; nStart <= cell.size();) {
    const std::size_t nEnd = std::min(cell.find(';', nStart), cell.size());
    std::string strPath(text::TrimWhiteSpaceUtf8(cell.substr(nStart, nEnd - nStart)));
    std::replace(strPath.begin(), strPath.end(), '\\', '/');  // "invoices\RE-1.pdf", as written on Windows
    if (!strPath.empty()) arrFiles.push_back((m_folder / fs::path(strPath)).u16string());
    nStart = nEnd + 1;
  }
  return arrFiles;
}

std::vector<std::unique_ptr<SRecipientItem>> TakePersonRecords(SDataPeople& people, std::size_t nAtMost) {
  CPersonRecords records(people);
  std::vector<std::unique_ptr<SRecipientItem>> arrRecords;
  arrRecords.reserve(std::min(nAtMost, people.arrRows.size()));
  const std::size_t nPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const auto nStart = reinterpret_cast<std::uintptr_t>(people.strText.data());
  std::uintptr_t nReleased = (nStart + nPage - 1) / nPage * nPage;  // pages wholly inside the text
  for (const SDataRow& row : people.arrRows) {
    if (arrRecords.size() == nAtMost) break;
    arrRecords.push_back(records.Record(row));
    // Rows come in file order, so the text before this one's is never read again: its pages are
    // dropped (a page dropped reads as zeros, and nothing reads it) a few at a time.
    const std::uintptr_t nBefore = (nStart + row.nOffset) / nPage * nPage;
    if (nBefore >= nReleased + kReleaseBytes) {
      ::madvise(reinterpret_cast<void*>(nReleased), nBefore - nReleased, MADV_DONTNEED);
      nReleased = nBefore;
    }
  }
  people.strText = {};
  people.arrRows = {};
  return arrRecords;
}

}  // namespace solvane::cli

#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cli/data/csv_reader.h"
#include "cli/data/data_people.h"
#include "state/recipient_list.h"

namespace solvane::cli {

// The people of a data file as records, each made from its row read again from the file's text.
// Built-in macros come from their columns when the file has them and the cell is not empty, and are
// otherwise derived as for an address file's entries.
class CPersonRecords {
 public:
  explicit CPersonRecords(const SDataPeople& people);

  // The values of the person's row; they stay until the next call.
  std::span<const std::string> Values(const SDataRow& row);
  // The person's record: names, every value of the row, their own files and their line.
  std::unique_ptr<SRecipientItem> Record(const SDataRow& row, std::span<const std::string> values) const;
  // The record with its address and names alone: what the built-in macros give.
  std::unique_ptr<SRecipientItem> NamedRecord(std::span<const std::string> values) const;
  std::unique_ptr<SRecipientItem> Record(const SDataRow& row) { return Record(row, Values(row)); }
  // The paths of the attachments cell, parted at ";", each relative to the data file's folder.
  std::vector<std::u16string> Attachments(std::span<const std::string> values) const;

 private:
  const SDataPeople& m_people;
  CCsvReader m_reader;
  const std::filesystem::path m_folder;
  const std::u16string m_strListName;
};

// The records of the first nAtMost people, in their order. The file's text and rows are let go: the
// text already read is given back to the system as the records are made, so that the text and all the
// records are never held at once.
std::vector<std::unique_ptr<SRecipientItem>> TakePersonRecords(SDataPeople& people, std::size_t nAtMost);

}  // namespace solvane::cli

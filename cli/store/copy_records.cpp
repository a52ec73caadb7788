/*
 * Keeps people in a hash map by address, where Find and Attachments share one lookup that folds
 * the address asked for. Add stores its key unfolded, so a record's address must arrive already
 * folded or it is not found.
 */
#include "cli/store/copy_records.h"

#include "text/fold.h"

namespace solvane::cli {

void CCopyRecords::Add(const SRecipientItem& record, std::vector<std::filesystem::path> arrAttachments) {
  SRecipientItem copy{record.FullName, record.FirstName, record.LastName, record.EmailAddress, record.DistListName,
                      nullptr, record.Columns};
  // A second record for the same address replaces the first, files included.
  m_mapPeople.insert_or_assign(record.EmailAddress, SPerson{std::move(copy), std::move(arrAttachments)});
}

const CCopyRecords::SPerson* CCopyRecords::FindPerson(std::u16string_view address) const {
  const auto it = m_mapPeople.find(text::FoldLowerAZ(address));
  return it == m_mapPeople.end() ? nullptr : &it->second;
}

const SRecipientItem* CCopyRecords::Find(std::u16string_view address) const {
  const SPerson* pPerson = FindPerson(address);
  return pPerson ? &pPerson->record : nullptr;
}

const std::vector<std::filesystem::path>& CCopyRecords::Attachments(std::u16string_view address) const {
  // Static, so the returned reference outlives the call.
  static const std::vector<std::filesystem::path> kNone;
  const SPerson* pPerson = FindPerson(address);
  return pPerson ? pPerson->arrAttachments : kNone;
}

}  // namespace solvane::cli

#include "cli/store/copy_records.h"

#include "text/fold.h"

namespace solvane::cli {

void CCopyRecords::Add(const SRecipientItem& record) {
  m_mapRecords.insert_or_assign(
      record.EmailAddress,
      SRecipientItem{record.FullName, record.FirstName, record.LastName, record.EmailAddress, record.DistListName, nullptr});
}

const SRecipientItem* CCopyRecords::Find(std::u16string_view address) const {
  const auto it = m_mapRecords.find(text::FoldLowerAZ(address));
  return it == m_mapRecords.end() ? nullptr : &it->second;
}

}  // namespace solvane::cli

/*
 * Draws a recipient list empty into plain records that can be compared and printed, and keeps the
 * ranges and positions posted to a progress bar in the order they came. TakeAddresses goes through
 * TakeRecords, so after either call the list has nothing left for a second one.
 */
#pragma once

// What the gathering tests share: the records of a list in order, and a progress bar that remembers
// what it was given.

#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "state/recipient_list.h"
#include "text/utf8.h"
#include "ui/dialog.h"

namespace solvane {

struct SRecord {
  std::u16string EmailAddress;
  std::u16string FullName;
  std::u16string FirstName;
  std::u16string LastName;
  std::u16string DistListName;

  bool operator==(const SRecord&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SRecord; a failed comparison then prints readable text.
inline void PrintTo(const SRecord& record, std::ostream* out) {
  *out << "{" << text::ToUtf8(record.EmailAddress) << " | " << text::ToUtf8(record.FullName) << " | "
       << text::ToUtf8(record.FirstName) << " | " << text::ToUtf8(record.LastName) << " | "
       << text::ToUtf8(record.DistListName) << "}";
}

// Empties the list, front first.
inline std::vector<SRecord> TakeRecords(CRecipientList& list) {
  std::vector<SRecord> records;
  while (auto pRecord = list.TakeFront()) {
    records.push_back({pRecord->EmailAddress, pRecord->FullName, pRecord->FirstName, pRecord->LastName,
                       pRecord->DistListName});
  }
  return records;
}

inline std::vector<std::u16string> TakeAddresses(CRecipientList& list) {
  std::vector<std::u16string> addresses;
  for (SRecord& record : TakeRecords(list)) addresses.push_back(std::move(record.EmailAddress));
  return addresses;
}

class CRecordingPoster : public ui::ProgressPoster {
 public:
  void PostRange(int low, int high) override {
    std::lock_guard lock(m_mutex);
    m_arrRanges.emplace_back(low, high);
  }
  void PostPosition(int position) override {
    std::lock_guard lock(m_mutex);
    m_arrPositions.push_back(position);
  }

  // Returns a copy made under the lock, so later posts from another thread cannot change what the
  // test is looking at.
  std::vector<std::pair<int, int>> Ranges() const {
    std::lock_guard lock(m_mutex);
    return m_arrRanges;
  }
  std::vector<int> Positions() const {
    std::lock_guard lock(m_mutex);
    return m_arrPositions;
  }

 private:
  // Mutable because the const getters lock it too.
  mutable std::mutex m_mutex;
  std::vector<std::pair<int, int>> m_arrRanges;
  std::vector<int> m_arrPositions;
};

}  // namespace solvane

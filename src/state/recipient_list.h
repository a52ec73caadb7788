#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace solvane {

// One gathered recipient. EmailAddress is normalised (A-Z folded to a-z) and unique within its list.
struct SRecipientItem {
  std::u16string FullName;
  std::u16string FirstName;
  std::u16string LastName;
  std::u16string EmailAddress;
  std::u16string DistListName;  // the distribution list or text file the address came from; empty if direct
  std::unique_ptr<SRecipientItem> Next;
  // What a front end knows of the person beyond the five texts, carried with the record to their copy,
  // its journal line and its report row; the add-in gives none of it.
  std::vector<std::u16string> Columns;      // every value of the person's row, for macro forms naming a column
  std::vector<std::u16string> Attachments;  // the person's own files, as paths to open
  std::size_t Line = 0;                     // the person's line in the file they came from; 0 when none
};

// The recipient list: a singly linked list of heap records that owns them. Producers add at the front and
// the send loop takes from the front, so the list's order is the send order.
//
// There is no lock. The gathering worker is the only writer while it runs and hands the list over by
// publishing its completion with release semantics; the user-interface thread touches the list only after
// reading that completion with acquire semantics.
class CRecipientList {
 public:
  CRecipientList() = default;
  ~CRecipientList();
  CRecipientList(const CRecipientList&) = delete;
  CRecipientList& operator=(const CRecipientList&) = delete;
  CRecipientList(CRecipientList&& other) noexcept;
  CRecipientList& operator=(CRecipientList&& other) noexcept;

  // Makes the record the head; its Next becomes the former head. The record must be a single record (its
  // Next empty).
  void AddFront(std::unique_ptr<SRecipientItem> pRecord) noexcept;

  // The head, detached from the list (its Next empty), for the caller to destroy after use; null when the
  // list is empty.
  std::unique_ptr<SRecipientItem> TakeFront() noexcept;

  // Destroys every record one after the other (a chain of any length is safe for the stack).
  void Empty() noexcept;

  bool IsEmpty() const noexcept { return m_pHead == nullptr; }
  // The number of records on the list.
  std::size_t Size() const noexcept { return m_nSize; }

 private:
  std::unique_ptr<SRecipientItem> m_pHead;
  std::size_t m_nSize = 0;
};

}  // namespace solvane

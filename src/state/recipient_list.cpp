/*
 * Moves ownership of the records along a chain of unique_ptr links, keeping the count in step with
 * each link added or removed. Empty is built on TakeFront, and both destruction and move
 * assignment rely on it.
 */
#include "state/recipient_list.h"

#include <cassert>
#include <utility>

namespace solvane {

CRecipientList::~CRecipientList() { Empty(); }

// A moved-from pointer becomes null by itself, but the count must be reset by hand.
CRecipientList::CRecipientList(CRecipientList&& other) noexcept
    : m_pHead(std::move(other.m_pHead)), m_nSize(std::exchange(other.m_nSize, 0)) {}

CRecipientList& CRecipientList::operator=(CRecipientList&& other) noexcept {
  if (this != &other) {
    Empty();
    m_pHead = std::move(other.m_pHead);
    m_nSize = std::exchange(other.m_nSize, 0);
  }
  return *this;
}

void CRecipientList::AddFront(std::unique_ptr<SRecipientItem> pRecord) noexcept {
  assert(pRecord != nullptr && pRecord->Next == nullptr);
  // The old head is moved into the record first; overwriting m_pHead before that would destroy the
  // whole chain.
  pRecord->Next = std::move(m_pHead);
  m_pHead = std::move(pRecord);
  ++m_nSize;
}

std::unique_ptr<SRecipientItem> CRecipientList::TakeFront() noexcept {
  std::unique_ptr<SRecipientItem> pFront = std::move(m_pHead);
  if (pFront != nullptr) {
    m_pHead = std::move(pFront->Next);
    --m_nSize;
  }
  return pFront;
}

void CRecipientList::Empty() noexcept {
  // Taking each record off before it is destroyed keeps the destruction from recursing down the chain.
  while (TakeFront() != nullptr) {
  }
}

}  // namespace solvane

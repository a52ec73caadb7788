#include "sending/seen_address_set.h"

#include <algorithm>
#include <new>

#include "text/fold.h"

namespace solvane {

std::int32_t HashAddress(std::u16string_view address) noexcept {
  // Unsigned arithmetic wraps by definition; the bits are those of the signed wrapping computation.
  std::uint32_t nHash = 0;
  for (char16_t unit : address) {
    nHash = nHash * 11u + text::UpperAZ(unit);
  }
  return static_cast<std::int32_t>(nHash);
}

std::uint32_t BucketIndex(std::int32_t nHash, std::uint32_t nBuckets) noexcept {
  const auto nBits = static_cast<std::uint32_t>(nHash);
  const std::uint32_t nMagnitude = nHash < 0 ? 0u - nBits : nBits;
  return nMagnitude % nBuckets;
}

std::unique_ptr<CSeenAddressSet> CSeenAddressSet::Create(std::uint32_t nBuckets,
                                                         std::pmr::memory_resource* pMemory) noexcept {
  try {
    return std::unique_ptr<CSeenAddressSet>(new CSeenAddressSet(std::max(nBuckets, 1u), pMemory));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CSeenAddressSet::CSeenAddressSet(std::uint32_t nBuckets, std::pmr::memory_resource* pMemory)
    : m_allocator(pMemory), m_arrBuckets(nBuckets, nullptr, m_allocator) {}

CSeenAddressSet::~CSeenAddressSet() {
  for (SEntry* pEntry : m_arrBuckets) {
    while (pEntry != nullptr) {
      SEntry* pNext = pEntry->pNext;
      m_allocator.delete_object(pEntry);
      pEntry = pNext;
    }
  }
}

SeenResult CSeenAddressSet::Offer(std::u16string_view address) {
  const std::int32_t nHash = HashAddress(address);
  SEntry** ppLink = &m_arrBuckets[BucketIndex(nHash, BucketCount())];
  for (; *ppLink != nullptr; ppLink = &(*ppLink)->pNext) {
    if ((*ppLink)->nHash == nHash && (*ppLink)->strAddress == address) {
      return SeenResult::Duplicate;
    }
  }
  *ppLink = m_allocator.new_object<SEntry>(nHash, address);  // the allocator is passed on to the entry
  return SeenResult::New;
}

}  // namespace solvane

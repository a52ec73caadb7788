/*
 * Remembers offered addresses in a hash table so that a repeated one is recognised. Offer hashes
 * the address, picks a bucket, compares texts where hashes agree, and appends the address when
 * none matches. Each bucket holds two parallel vectors that must stay equal in length, since a
 * hash's position locates its text.
 */
#include "sending/seen_address_set.h"

#include <algorithm>
#include <new>

#include "text/fold.h"

namespace solvane {

std::int32_t HashAddress(std::u16string_view address) noexcept {
  // Unsigned arithmetic wraps by definition; the bits are those of the signed wrapping computation.
  std::uint32_t nHash = 0;
  for (char16_t unit : address) {
    // For "ab" the folded units are 65 and 66, giving 65 * 11 + 66 = 781. Addresses differing only
    // in ASCII case share a hash, yet Offer still counts them as different.
    nHash = nHash * 11u + text::UpperAZ(unit);
  }
  return static_cast<std::int32_t>(nHash);
}

std::uint32_t BucketIndex(std::int32_t nHash, std::uint32_t nBuckets) noexcept {
  const auto nBits = static_cast<std::uint32_t>(nHash);
  // Negating the unsigned bits also works for the most negative hash, whose signed negation would
  // overflow; -5 gives 5.
  const std::uint32_t nMagnitude = nHash < 0 ? 0u - nBits : nBits;
  return nMagnitude % nBuckets;
}

std::unique_ptr<CSeenAddressSet> CSeenAddressSet::Create(std::uint32_t nBuckets,
                                                         std::pmr::memory_resource* pMemory) noexcept {
  try {
    // At least one bucket is needed, because BucketIndex divides by the count.
    return std::unique_ptr<CSeenAddressSet>(new CSeenAddressSet(std::max(nBuckets, 1u), pMemory));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

CSeenAddressSet::CSeenAddressSet(std::uint32_t nBuckets, std::pmr::memory_resource* pMemory)
    : m_arrBuckets(nBuckets, std::pmr::polymorphic_allocator<>(pMemory)) {}

CSeenAddressSet::~CSeenAddressSet() = default;

SeenResult CSeenAddressSet::Offer(std::u16string_view address) {
  const std::int32_t nHash = HashAddress(address);
  SBucket& bucket = m_arrBuckets[BucketIndex(nHash, BucketCount())];
  const auto itBegin = bucket.arrHashes.cbegin();
  const auto itEnd = bucket.arrHashes.cend();
  for (auto it = std::find(itBegin, itEnd, nHash); it != itEnd; it = std::find(it + 1, itEnd, nHash)) {
    if (bucket.arrAddresses[static_cast<std::size_t>(it - itBegin)] == address) {
      return SeenResult::Duplicate;
    }
  }
  bucket.arrAddresses.emplace_back(address);  // the vector's allocator is passed on to the text
  try {
    bucket.arrHashes.push_back(nHash);
  } catch (...) {
    // Takes the text back out, so that the vectors stay in step when the hash cannot be stored.
    bucket.arrAddresses.pop_back();
    throw;
  }
  return SeenResult::New;
}

}  // namespace solvane

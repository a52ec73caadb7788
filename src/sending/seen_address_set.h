#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace solvane {

// The hash of an address: h starts at 0 as a signed 32-bit value that wraps; for each code unit c, with
// a-z folded to A-Z, h = h * 11 + c.
std::int32_t HashAddress(std::u16string_view address) noexcept;

// The bucket of a hash: its magnitude as an unsigned 32-bit value (the most negative hash gives 2^31)
// modulo the bucket count, which must not be 0.
std::uint32_t BucketIndex(std::int32_t nHash, std::uint32_t nBuckets) noexcept;

enum class SeenResult { New, Duplicate };

// Every normalised address offered during one gathering, to drop the later copies of an address. A hash
// table with separate chaining: the bucket count is fixed at creation and the chains grow without limit.
class CSeenAddressSet {
 public:
  // A set with the given number of buckets (0 is taken as 1), its memory drawn from pMemory; null when
  // that memory cannot be had.
  static std::unique_ptr<CSeenAddressSet> Create(
      std::uint32_t nBuckets, std::pmr::memory_resource* pMemory = std::pmr::get_default_resource()) noexcept;

  ~CSeenAddressSet();
  CSeenAddressSet(const CSeenAddressSet&) = delete;
  CSeenAddressSet& operator=(const CSeenAddressSet&) = delete;

  // New, and the address is remembered, when no equal address (code unit by code unit) was offered
  // before; Duplicate otherwise. Throws std::bad_alloc when the new entry cannot be allocated, leaving
  // the set as it was.
  SeenResult Offer(std::u16string_view address);

  std::uint32_t BucketCount() const noexcept { return static_cast<std::uint32_t>(m_arrBuckets.size()); }

 private:
  // One chain, appended in order: the hash of each address beside it, so that walking the chain scans
  // contiguous hash values and compares texts only where the hashes agree.
  struct SBucket {
    using allocator_type = std::pmr::polymorphic_allocator<>;
    explicit SBucket(const allocator_type& allocator) : arrHashes(allocator), arrAddresses(allocator) {}

    std::pmr::vector<std::int32_t> arrHashes;
    std::pmr::vector<std::pmr::u16string> arrAddresses;
  };

  CSeenAddressSet(std::uint32_t nBuckets, std::pmr::memory_resource* pMemory);

  std::pmr::vector<SBucket> m_arrBuckets;
};

}  // namespace solvane

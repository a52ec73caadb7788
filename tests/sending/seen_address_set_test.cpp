/*
 * Checks a set that reports whether an address was offered before, together with the hash and
 * bucket functions used beside it. Hash and bucket results are compared with worked values in
 * tables. Each set test creates a set of its own, because Offer both answers and remembers, so its
 * result depends on the calls made earlier. The last two tests limit the set's memory through a
 * pmr resource.
 */
#include "sending/seen_address_set.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory_resource>
#include <new>
#include <string>

#include "sending/recipient_names.h"
#include "text/decimal.h"

namespace solvane {
namespace {

struct SHashCase {
  std::u16string strAddress;
  std::int32_t nHash;
};

class HashAddressTest : public testing::TestWithParam<SHashCase> {};

TEST_P(HashAddressTest, MatchesTheHandComputedValue) {
  EXPECT_EQ(HashAddress(GetParam().strAddress), GetParam().nHash);
}

// Each step multiplies the value so far by 11 and adds the next unit, with a-z raised to A-Z: "ab"
// gives 65, then 65 * 11 + 66 = 781. The total is read as a signed 32-bit number, so long texts
// can hash to negative values.
INSTANTIATE_TEST_SUITE_P(
    Cases, HashAddressTest,
    testing::Values(SHashCase{u"", 0},
                    SHashCase{u"A", 65},
                    SHashCase{u"a", 65},                 // a-z count as A-Z
                    SHashCase{u"ab", 65 * 11 + 66},      // 781
                    SHashCase{u"Ab", 781},
                    SHashCase{u"\u00E4", 0xE4},          // no folding outside a-z
                    SHashCase{u"\xD800", 0xD800},
                    // 9 x 'Z': the last step gives 21221529210, which wraps to 4041660026 = -253307270
                    SHashCase{u"ZZZZZZZZZ", -253307270},
                    SHashCase{u"zzzzzzzzz", -253307270},
                    // chosen so that the sum of its units times powers of 11 is 2^31 + 39 * 2^32
                    SHashCase{u"AEKDCADCDF", std::numeric_limits<std::int32_t>::min()},
                    SHashCase{u"aekdcadcdf", std::numeric_limits<std::int32_t>::min()}));

struct SBucketCase {
  std::int32_t nHash;
  std::uint32_t nBuckets;
  std::uint32_t nBucket;
};

class BucketIndexTest : public testing::TestWithParam<SBucketCase> {};

TEST_P(BucketIndexTest, TakesTheMagnitudeModuloTheCount) {
  EXPECT_EQ(BucketIndex(GetParam().nHash, GetParam().nBuckets), GetParam().nBucket);
}

// The magnitude of the most negative hash, 2147483648, does not fit in a signed 32-bit integer, so
// a plain negation would overflow. Taken correctly it leaves 648 modulo 1000 and 2 modulo 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BucketIndexTest,
    testing::Values(SBucketCase{0, 1, 0}, SBucketCase{781, 7, 4}, SBucketCase{781, 2000, 781},
                    SBucketCase{-781, 7, 4},
                    // the magnitude, not the unsigned bits (4294967295 % 1000 would be 295)
                    SBucketCase{-1, 1000, 1}, SBucketCase{-253307270, 1000, 270},
                    // the most negative hash has magnitude 2^31
                    SBucketCase{std::numeric_limits<std::int32_t>::min(), 1000, 648},
                    SBucketCase{std::numeric_limits<std::int32_t>::min(), 3, 2},
                    SBucketCase{std::numeric_limits<std::int32_t>::max(), 0xFFFFFFFFu, 0x7FFFFFFFu}));

TEST(SeenAddressSet, FirstOfferIsNewAndLaterEqualOnesAreDuplicates) {
  auto pSet = CSeenAddressSet::Create(7);
  ASSERT_NE(pSet, nullptr);
  EXPECT_EQ(pSet->Offer(u"john@example.com"), SeenResult::New);
  EXPECT_EQ(pSet->Offer(u"mary@example.com"), SeenResult::New);
  EXPECT_EQ(pSet->Offer(u"john@example.com"), SeenResult::Duplicate);
  EXPECT_EQ(pSet->Offer(u"mary@example.com"), SeenResult::Duplicate);
}

TEST(SeenAddressSet, CaseDuplicatesAreFoundOnlyThroughNormalisation) {
  auto pSet = CSeenAddressSet::Create(2000);
  ASSERT_NE(pSet, nullptr);
  EXPECT_EQ(pSet->Offer(NormaliseAddress(u"John.Smith@Example.com")), SeenResult::New);
  EXPECT_EQ(pSet->Offer(NormaliseAddress(u"JOHN.SMITH@EXAMPLE.COM")), SeenResult::Duplicate);
  // 'Ä' is not folded, so 'ÄB' and 'äb' stay distinct
  EXPECT_EQ(pSet->Offer(NormaliseAddress(u"\u00C4B@example.com")), SeenResult::New);
  EXPECT_EQ(pSet->Offer(NormaliseAddress(u"\u00E4b@example.com")), SeenResult::New);
  // The umlaut keeps its case while B and the domain are folded, which makes this the same text as
  // the first umlaut address.
  EXPECT_EQ(pSet->Offer(NormaliseAddress(u"\u00C4b@EXAMPLE.com")), SeenResult::Duplicate);
}

TEST(SeenAddressSet, EqualHashesAreToldApartByTheirText) {
  // The hash folds a-z, so un-normalised texts differing in case share a hash but not an entry.
  auto pSet = CSeenAddressSet::Create(1);
  ASSERT_NE(pSet, nullptr);
  // With one bucket and one shared hash, only comparing the texts can keep these three apart.
  EXPECT_EQ(pSet->Offer(u"Ab@x"), SeenResult::New);
  EXPECT_EQ(pSet->Offer(u"ab@x"), SeenResult::New);
  EXPECT_EQ(pSet->Offer(u"AB@X"), SeenResult::New);
  EXPECT_EQ(pSet->Offer(u"ab@x"), SeenResult::Duplicate);
}

TEST(SeenAddressSet, OneBucketHoldsAChainOfAnyLength) {
  auto pSet = CSeenAddressSet::Create(0);  // taken as 1
  ASSERT_NE(pSet, nullptr);
  EXPECT_EQ(pSet->BucketCount(), 1u);
  constexpr int kCount = 3000;
  for (int n = 0; n < kCount; ++n) {
    ASSERT_EQ(pSet->Offer(u"user" + text::ToDecimal(n) + u"@example.com"), SeenResult::New);
  }
  for (int n = 0; n < kCount; ++n) {
    ASSERT_EQ(pSet->Offer(u"user" + text::ToDecimal(n) + u"@example.com"), SeenResult::Duplicate);
  }
}

TEST(SeenAddressSet, UnusualAddressesAreComparedUnitByUnit) {
  auto pSet = CSeenAddressSet::Create(2000);
  ASSERT_NE(pSet, nullptr);
  // The two long texts have equal length and differ only in their last unit, so a comparison that
  // stopped early would call the second a duplicate. The next two both start with 0xD83D, once as
  // half of a surrogate pair and once alone.
  const std::u16string strLong(1 << 20, u'z');
  const std::u16string strLongOther = strLong.substr(1) + u'y';
  const std::u16string strHigh = u"\U0001F600@x";
  const std::u16string strLone = u"\xD83D@x";
  for (const std::u16string& strAddress : {std::u16string(), strLong, strLongOther, strHigh, strLone}) {
    EXPECT_EQ(pSet->Offer(strAddress), SeenResult::New);
  }
  for (const std::u16string& strAddress : {std::u16string(), strLong, strLongOther, strHigh, strLone}) {
    EXPECT_EQ(pSet->Offer(strAddress), SeenResult::Duplicate);
  }
}

TEST(SeenAddressSet, CreationReportsMissingMemory) {
  // This resource answers every allocation with std::bad_alloc, which Create has to turn into a
  // null pointer. Offer lets the exception through, as the next test shows.
  EXPECT_EQ(CSeenAddressSet::Create(2000, std::pmr::null_memory_resource()), nullptr);
}

TEST(SeenAddressSet, AnEntryThatCannotBeAllocatedIsNotRemembered) {
  // Room for the buckets and a few entries, then nothing more.
  std::array<std::byte, 1024> buffer;
  // Destruction runs in reverse, so the set goes before the resource and buffer it lives on. Keep
  // this order of declarations.
  std::pmr::monotonic_buffer_resource memory(buffer.data(), buffer.size(), std::pmr::null_memory_resource());
  auto pSet = CSeenAddressSet::Create(4, &memory);
  ASSERT_NE(pSet, nullptr);
  const std::u16string strPadding(40, u'p');
  int nRemembered = 0;
  try {
    for (;; ++nRemembered) {
      // The counter rises only after Offer returns, so at the throw it gives both the number of
      // entries held and the letter that was refused.
      pSet->Offer(strPadding + static_cast<char16_t>(u'a' + nRemembered) + u"@example.com");
    }
  } catch (const std::bad_alloc&) {
  }
  ASSERT_GT(nRemembered, 0);
  EXPECT_EQ(pSet->Offer(strPadding + u"a@example.com"), SeenResult::Duplicate);
  // Throwing again, instead of answering Duplicate, shows that the failed attempt left no entry
  // behind.
  EXPECT_THROW(pSet->Offer(strPadding + static_cast<char16_t>(u'a' + nRemembered) + u"@example.com"),
               std::bad_alloc);
}

}  // namespace
}  // namespace solvane

// Duplicate removal over the seen-address set, next to std::unordered_set on the same folded keys.
// Each pass offers the same addresses as one gathering does: normalise, then offer; the set is created
// and destroyed inside the pass, as the gathering worker does.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "sending/recipient_names.h"
#include "sending/seen_address_set.h"
#include "text/decimal.h"

namespace {

using namespace solvane;

// N addresses of which a tenth repeat an earlier one in a random mix of upper and lower case, shuffled;
// the same N always gives the same list.
std::vector<std::u16string> MakeAddresses(std::size_t nCount) {
  static const char16_t* const kFirst[] = {u"john", u"mary", u"ann", u"peter", u"wei", u"zoe", u"omar", u"lena"};
  static const char16_t* const kLast[] = {u"smith", u"lee", u"baker", u"novak", u"chen", u"muller", u"haddad"};
  static const char16_t* const kDomain[] = {u"example.com", u"mail.example.org", u"corp.example.net"};
  std::mt19937 random(12345);
  const std::size_t nUnique = nCount - nCount / 10;
  std::vector<std::u16string> arrAddresses;
  arrAddresses.reserve(nCount);
  for (std::size_t n = 0; n < nUnique; ++n) {
    arrAddresses.push_back(std::u16string(kFirst[random() % std::size(kFirst)]) + u'.' +
                           kLast[random() % std::size(kLast)] + text::ToDecimal(static_cast<std::int64_t>(n)) +
                           u'@' + kDomain[random() % std::size(kDomain)]);
  }
  for (std::size_t n = nUnique; n < nCount; ++n) {
    std::u16string strCopy = arrAddresses[random() % nUnique];
    for (char16_t& unit : strCopy) {
      if (unit >= u'a' && unit <= u'z' && random() % 2 == 0) {
        unit = static_cast<char16_t>(unit - u'a' + u'A');
      }
    }
    arrAddresses.push_back(std::move(strCopy));
  }
  std::shuffle(arrAddresses.begin(), arrAddresses.end(), random);
  return arrAddresses;
}

const std::vector<std::u16string>& Addresses(std::size_t nCount) {
  static std::map<std::size_t, std::vector<std::u16string>> cache;
  auto it = cache.find(nCount);
  if (it == cache.end()) {
    it = cache.emplace(nCount, MakeAddresses(nCount)).first;
  }
  return it->second;
}

// Arguments: number of addresses, number of buckets.
void BM_SeenAddressSet(benchmark::State& state) {
  const auto& arrAddresses = Addresses(static_cast<std::size_t>(state.range(0)));
  const auto nBuckets = static_cast<std::uint32_t>(state.range(1));
  std::size_t nNew = 0;
  for (auto _ : state) {
    auto pSeen = CSeenAddressSet::Create(nBuckets);
    nNew = 0;
    for (const std::u16string& strAddress : arrAddresses) {
      nNew += pSeen->Offer(NormaliseAddress(strAddress)) == SeenResult::New ? 1 : 0;
    }
    benchmark::DoNotOptimize(nNew);
  }
  state.counters["new"] = static_cast<double>(nNew);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Argument: number of addresses.
void BM_UnorderedSet(benchmark::State& state) {
  const auto& arrAddresses = Addresses(static_cast<std::size_t>(state.range(0)));
  std::size_t nNew = 0;
  for (auto _ : state) {
    std::unordered_set<std::u16string> seen;
    nNew = 0;
    for (const std::u16string& strAddress : arrAddresses) {
      nNew += seen.insert(NormaliseAddress(strAddress)).second ? 1 : 0;
    }
    benchmark::DoNotOptimize(nNew);
  }
  state.counters["new"] = static_cast<double>(nNew);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_SeenAddressSet)
    ->Args({10'000, 2000})
    ->Args({10'000, 10'000})
    ->Args({1'000'000, 2000})
    ->Args({1'000'000, 1'000'000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedSet)->Arg(10'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

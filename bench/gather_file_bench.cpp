// Gathering an address file end to end through the file worker, over the in-memory OS: the file is read
// through the OS port in buffered pieces, split into lines and entries, normalised and de-duplicated
// into records. One line in ten repeats an earlier address in other letter case. Freeing the records
// afterwards is not timed: the send loop takes them one by one.
//
// With SOLVANE_BENCH_FILES naming a folder, each generated file is also written there, so that
// bench/awk_compare.sh can time awk on the very same bytes in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "sending/file_worker.h"
#include "sending/gather_job.h"
#include "sim/os/os.h"
#include "sim/ui/ui.h"

namespace {

using namespace solvane;

constexpr char16_t kPath[] = u"/data/addresses.txt";

// `nLines` lines ending in LF; the same count always gives the same bytes.
std::vector<std::uint8_t> MakeAddressFile(std::size_t nLines) {
  static const char* const kFirst[] = {"john", "mary", "ann", "peter", "wei", "zoe", "omar", "lena"};
  static const char* const kLast[] = {"smith", "lee", "baker", "novak", "chen", "muller", "haddad"};
  static const char* const kDomain[] = {"example.com", "mail.example.org", "corp.example.net"};
  std::mt19937 random(4242);
  const std::size_t nUnique = nLines - nLines / 10;
  std::vector<std::string> arrLines;
  arrLines.reserve(nLines);
  for (std::size_t n = 0; n < nUnique; ++n) {
    arrLines.push_back(std::string(kFirst[random() % std::size(kFirst)]) + '.' + kLast[random() % std::size(kLast)] +
                       std::to_string(n) + '@' + kDomain[random() % std::size(kDomain)]);
  }
  for (std::size_t n = nUnique; n < nLines; ++n) {
    std::string strCopy = arrLines[random() % nUnique];
    for (char& c : strCopy) {
      if (c >= 'a' && c <= 'z' && random() % 2 == 0) c = static_cast<char>(c - 'a' + 'A');
    }
    arrLines.push_back(std::move(strCopy));
  }
  std::shuffle(arrLines.begin(), arrLines.end(), random);
  std::vector<std::uint8_t> bytes;
  for (const std::string& strLine : arrLines) {
    bytes.insert(bytes.end(), strLine.begin(), strLine.end());
    bytes.push_back('\n');
  }
  return bytes;
}

const std::vector<std::uint8_t>& AddressFile(std::size_t nLines) {
  static std::map<std::size_t, std::vector<std::uint8_t>> cache;
  auto it = cache.find(nLines);
  if (it == cache.end()) {
    it = cache.emplace(nLines, MakeAddressFile(nLines)).first;
    if (const char* pszFolder = std::getenv("SOLVANE_BENCH_FILES")) {
      std::ofstream out(std::string(pszFolder) + "/addresses_" + std::to_string(nLines) + ".txt", std::ios::binary);
      out.write(reinterpret_cast<const char*>(it->second.data()), static_cast<std::streamsize>(it->second.size()));
    }
  }
  return it->second;
}

// Argument: number of lines.
void BM_GatherAddressFile(benchmark::State& state) {
  sim::CMemoryOs os;
  os.Files().PutFile(kPath, AddressFile(static_cast<std::size_t>(state.range(0))));
  sim::CHeadlessUi ui;
  std::size_t nRecords = 0;
  for (auto _ : state) {
    SGatherJob job;
    RunFileWorker(kPath, os, ui, job);
    nRecords = job.m_records.Size();
    benchmark::DoNotOptimize(nRecords);
    state.PauseTiming();
    job.m_records.Empty();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(nRecords);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(BM_GatherAddressFile)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

// The front end's data files: gathering a CSV of people end to end as `send` does (read, decoded, parsed,
// de-duplicated, the macros a message uses counted, every person made a record), and personalising copies
// with 20 column macros beside the five built-ins, against the five alone.
//
// The generated data file has 10 columns, the address first, and one row in ten repeats an earlier
// address in other letter case. With SOLVANE_BENCH_FILES naming a folder, it is written there as
// people_<rows>.csv, so that bench/awk_compare.sh can time awk on the very same bytes in the same run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli/data/data_people.h"
#include "cli/data/person_records.h"
#include "macros/macro_table.h"
#include "sending/macro_template.h"

namespace {

using namespace solvane;
using namespace solvane::cli;
namespace fs = std::filesystem;

std::string MakeDataFile(std::size_t nRows) {
  static const char* const kFirst[] = {"john", "mary", "ann", "peter", "wei", "zoe", "omar", "lena"};
  static const char* const kLast[] = {"smith", "lee", "baker", "novak", "chen", "muller", "haddad"};
  static const char* const kCity[] = {"Oslo", "Lyon", "Porto", "Graz", "Cork"};
  std::mt19937 random(4242);
  const std::size_t nUnique = nRows - nRows / 10;
  std::vector<std::string> arrAddresses;
  arrAddresses.reserve(nUnique);
  for (std::size_t n = 0; n < nUnique; ++n) {
    arrAddresses.push_back(std::string(kFirst[random() % 8]) + '.' + kLast[random() % 7] + std::to_string(n) + "@example.com");
  }
  std::string strFile = "Email,First name,Last name,Company,City,Phone,Customer,Amount,Due,Note\n";
  for (std::size_t n = 0; n < nRows; ++n) {
    std::string strAddress = arrAddresses[n < nUnique ? n : random() % nUnique];
    if (n >= nUnique) {
      for (char& c : strAddress) c = c >= 'a' && c <= 'z' && random() % 2 ? static_cast<char>(c - 32) : c;
    }
    strFile += strAddress + ',' + kFirst[n % 8] + ',' + kLast[n % 7] + ",\"Firm " + std::to_string(n % 977) + ", Ltd\"," +
               kCity[n % 5] + ",+47 555 " + std::to_string(100000 + n) + ",C-" + std::to_string(n) + ',' +
               std::to_string(n % 5000) + ".00,2027-01-" + std::to_string(10 + n % 18) + ",thank you\n";
  }
  return strFile;
}

fs::path DataFile(std::size_t nRows) {
  const char* pszFolder = std::getenv("SOLVANE_BENCH_FILES");
  const fs::path folder = pszFolder ? fs::path(pszFolder) : fs::temp_directory_path();
  const fs::path file = folder / ("people_" + std::to_string(nRows) + ".csv");
  std::ofstream(file, std::ios::binary) << MakeDataFile(nRows);
  return file;
}

void BM_GatherDataFile(benchmark::State& state) {
  const auto nRows = static_cast<std::size_t>(state.range(0));
  const fs::path file = DataFile(nRows);
  const std::vector<std::u16string> arrUsed{u"<%RECIPIENT_FIRST_NAME%>", u"<%COMPANY%>", u"<%AMOUNT%>"};
  const std::unordered_set<std::u16string> setExcluded;
  std::size_t nRecords = 0;
  for (auto _ : state) {
    std::unique_ptr<SDataPeople> spPeople = ReadDataPeople(SDataSource{file}, setExcluded);
    CountEmptyValues(*spPeople, arrUsed);
    std::vector<std::unique_ptr<SRecipientItem>> arrRecords = TakePersonRecords(*spPeople, spPeople->arrRows.size());
    nRecords = arrRecords.size();
    state.PauseTiming();
    arrRecords.clear();
    spPeople.reset();
    state.ResumeTiming();
  }
  state.counters["records"] = static_cast<double>(nRecords);
  if (!std::getenv("SOLVANE_BENCH_FILES")) fs::remove(file);
}
BENCHMARK(BM_GatherDataFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// A 10 K-unit HTML body holding each of the five built-ins twice and each of `nColumns` column macros
// twice, compiled once, as every copy of a data run is personalised.
void BM_MacroTemplateColumns(benchmark::State& state) {
  const auto nColumns = static_cast<std::size_t>(state.range(0));
  SRecipientItem record{u"Mary Ann Lee", u"Mary", u"Lee", u"mary.lee@example.com", u"Sales & Marketing", nullptr, {}};
  std::vector<std::u16string> arrTokens;
  std::vector<SMacroForm> arrForms(kHtmlForms.begin(), kHtmlForms.end());
  arrTokens.reserve(nColumns);
  for (std::size_t n = 0; n < nColumns; ++n) {
    arrTokens.push_back(u"&lt;%COLUMN_" + std::u16string(1, static_cast<char16_t>(u'A' + n)) + u"%&gt;");
    record.Columns.push_back(u"value " + std::u16string(1, static_cast<char16_t>(u'a' + n)) + u" & more");
  }
  for (std::size_t n = 0; n < nColumns; ++n) arrForms.push_back({arrTokens[n], nullptr, true, n});
  std::vector<std::u16string_view> arrAll;
  for (const SMacro& macro : kMacros) arrAll.push_back(macro.Escaped);
  for (const std::u16string& token : arrTokens) arrAll.push_back(token);
  std::u16string strBody = u"<html><body>\r\n";
  for (int nRound = 0; nRound < 2; ++nRound) {
    for (const std::u16string_view token : arrAll) {
      strBody += u"<p class=MsoNormal>Thank you for your order; the goods leave our store this week: ";
      strBody += token;
      strBody += u"</p>\r\n";
    }
  }
  while (strBody.size() < 10 * 1024) strBody += u"<p class=MsoNormal>Kind regards from all of us.</p>\r\n";
  const CMacroTemplate compiled(strBody + u"</body></html>\r\n", arrForms);
  for (auto _ : state) {
    std::u16string strCopy;
    benchmark::DoNotOptimize(compiled.Replace(record, strCopy));
    benchmark::DoNotOptimize(strCopy.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("copies/s = items/s");
}
BENCHMARK(BM_MacroTemplateColumns)->Arg(0)->Arg(20);

}  // namespace

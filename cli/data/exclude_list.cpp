#include "cli/data/exclude_list.h"

#include <optional>
#include <vector>

#include "cli/data/data_columns.h"
#include "cli/data/data_file.h"
#include "cli/files/atomic_file.h"
#include "cli/errors/errors.h"
#include "sending/address_line_reader.h"
#include "sending/recipient_names.h"
#include "text/search.h"
#include "text/utf8.h"
#include "text/whitespace.h"

namespace solvane::cli {
namespace {

// The first row named no address column: the list is an address file.
struct SNoAddressColumn {};

// An address file's entries: each line parted at ";" and ",", an entry counting when it holds "@".
void AddAddressFileEntries(std::u16string_view line, std::unordered_set<std::u16string>& setPeople) {
  std::size_t nStart = 0;
  for (;;) {
    const std::size_t nEnd = line.find_first_of(u";,", nStart);
    // For the last entry nEnd is npos and the count is huge, which substr cuts to the end of the
    // line.
    const std::u16string_view entry = text::TrimWhiteSpace(line.substr(nStart, nEnd - nStart));
    if (text::FindFirst(entry, u'@') != text::kNotFound) setPeople.insert(NormaliseAddress(entry));
    if (nEnd == std::u16string_view::npos) return;
    nStart = nEnd + 1;
  }
}

}  // namespace

std::unordered_set<std::u16string> ReadExcludeList(const std::filesystem::path& file, EDataEncoding encoding) {
  std::unordered_set<std::u16string> setPeople;
  std::optional<std::size_t> nAddress;
  try {
    ReadDataFile(
        file, encoding,
        [&](const SCsvRow& row) {
          if (!nAddress) {
            try {
              nAddress = ReadDataColumns(row.values, std::nullopt, std::nullopt).nAddress;
            } catch (const CDataError&) {
              throw SNoAddressColumn{};
            }
            return;
          }
          const std::u16string strAddress(text::TrimWhiteSpace(text::FromUtf8(row.values[*nAddress])));
          if (!strAddress.empty()) setPeople.insert(NormaliseAddress(strAddress));
        },
        [&] {
          setPeople.clear();
          nAddress.reset();
        });
    return setPeople;
  } catch (const SNoAddressColumn&) {
  } catch (const CWorkbookFile&) {
    throw;  // never an address file either
  } catch (const CBadInput&) {
    if (nAddress) throw;  // a data file at fault after its header
  }
  setPeople.clear();
  CAddressLineReader reader([&](std::u16string_view line) { AddAddressFileEntries(line, setPeople); });
  const std::string strBytes = ReadWholeFile(file);
  reader.Feed(std::as_bytes(std::span(strBytes.data(), strBytes.size())));
  reader.Finish();
  return setPeople;
}

}  // namespace solvane::cli

// An address file of any bytes: the line reader gives the same lines whatever pieces the bytes come in,
// and never a line that is blank, untrimmed or holds a terminator; the file worker gathers from it
// records whose addresses are normalised, hold an "@" and are unique, with the names of the text-entry
// rule and the file's base name.

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "sending/address_line_reader.h"
#include "sending/file_worker.h"
#include "sending/gather_job.h"
#include "sending/recipient_names.h"
#include "sim/os/os.h"
#include "sim/ui/ui.h"
#include "text/whitespace.h"

namespace solvane::fuzz {
namespace {

constexpr char16_t kPath[] = u"/data/Customers.txt";
constexpr char16_t kBaseName[] = u"Customers";

// The lines of the bytes fed in pieces whose sizes come from `sizes` in turn (0 meaning 1).
std::vector<std::u16string> ReadLines(std::span<const std::byte> bytes, std::span<const std::uint8_t> sizes) {
  std::vector<std::u16string> lines;
  CAddressLineReader reader([&lines](std::u16string_view line) { lines.emplace_back(line); });
  for (std::size_t i = 0; !bytes.empty(); ++i) {
    const std::size_t nPiece = sizes.empty() ? bytes.size() : std::max<std::size_t>(1, sizes[i % sizes.size()]);
    const std::size_t nTaken = std::min(nPiece, bytes.size());
    reader.Feed(bytes.first(nTaken));
    bytes = bytes.subspan(nTaken);
  }
  reader.Finish();
  return lines;
}

void CheckLines(std::span<const std::byte> bytes, std::span<const std::uint8_t> sizes) {
  const std::vector<std::u16string> whole = ReadLines(bytes, {});
  for (const std::u16string& line : whole) {
    Require(!line.empty(), "no blank line is reported");
    Require(text::TrimWhiteSpace(line) == line, "every line is trimmed", line);
    Require(line.find_first_of(u"\r\n") == std::u16string::npos, "no line holds a terminator", line);
  }
  Require(ReadLines(bytes, sizes) == whole, "the pieces the bytes come in do not matter");
}

void CheckGathering(std::span<const std::uint8_t> file) {
  sim::CMemoryOs os;
  sim::CHeadlessUi ui;
  os.Files().PutFile(kPath, std::vector<std::uint8_t>(file.begin(), file.end()));
  SGatherJob job;
  RunFileWorker(kPath, os, ui, job);
  Require(job.Result() == GatherResult::kCompleted, "a file with bytes is gathered to the end");
  Require(ui.Boxes().empty(), "a file with bytes raises no message");

  std::set<std::u16string> seen;
  const std::size_t nSize = job.m_records.Size();
  std::size_t nRecords = 0;
  while (const auto pRecord = job.m_records.TakeFront()) {
    ++nRecords;
    const std::u16string& address = pRecord->EmailAddress;
    Require(NormaliseAddress(address) == address, "every address is normalised", address);
    Require(address.find(u'@') != std::u16string::npos, "every address holds an @", address);
    Require(text::TrimWhiteSpace(address) == address, "every address is trimmed", address);
    Require(seen.insert(address).second, "no address is gathered twice", address);
    const STextEntryNames names = TextEntryNames(address);
    Require(pRecord->FullName == names.FullName && pRecord->FirstName == names.FirstName &&
                pRecord->LastName == names.LastName,
            "the names follow the text-entry rule", address);
    Require(pRecord->DistListName == kBaseName, "every record names the file", address);
  }
  Require(nRecords == nSize, "the list's size is the number of records");
}

}  // namespace
}  // namespace solvane::fuzz

// The first byte says how many of the next bytes are piece sizes; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace solvane::fuzz;
  if (size == 0) return 0;
  const std::size_t nSizes = std::min<std::size_t>(data[0] % 8, size - 1);
  const std::span<const std::uint8_t> sizes(data + 1, nSizes);
  const std::span<const std::uint8_t> file(data + 1 + nSizes, size - 1 - nSizes);
  CheckLines(std::as_bytes(file), sizes);
  if (!file.empty()) CheckGathering(file);
  return 0;
}

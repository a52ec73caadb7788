// "options.dat" of any bytes: decoding takes exactly the bytes the file has over the record it is given,
// a matching file encodes back to its first 24 bytes, and loading through the OS gives what decoding
// gives; any record survives an encode and decode.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "settings/data_files.h"
#include "settings/options.h"
#include "settings/options_format.h"
#include "settings/options_store.h"
#include "sim/os/os.h"

namespace solvane::fuzz {
namespace {

bool operator==(const SOptions& a, const SOptions& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The record as the bytes of a file that holds it, starting from the record the bytes go over.
OptionsBytes Overlay(const SOptions& before, std::span<const std::uint8_t> file) {
  OptionsBytes bytes = EncodeOptions(before);
  std::copy_n(file.begin(), std::min(file.size(), bytes.size()), bytes.begin());
  return bytes;
}

SOptions RecordFrom(std::span<const std::uint8_t> bytes) {
  std::int32_t values[5] = {};
  std::memcpy(values, bytes.data(), std::min(bytes.size(), sizeof values));
  return {values[0], values[1], values[2], values[3], values[4]};
}

void CheckDecode(std::span<const std::uint8_t> file, const SOptions& before) {
  SOptions options = before;
  const bool bMatched = DecodeOptions(file, options);
  const bool bSigned = file.size() >= 4 && file[0] == 0x67 && file[1] == 0x04 && file[2] == 0xFC && file[3] == 0xCE;
  Require(bMatched == bSigned, "only the signature makes a file match");
  if (!bMatched) {
    Require(options == before, "a file that does not match changes nothing");
    return;
  }
  Require(EncodeOptions(options) == Overlay(before, file), "a short file fills only the bytes it has");

  sim::CMemoryOs os;
  const std::u16string folder = u"/data/";
  os.Files().PutFile(folder + std::u16string(kOptionsFileName), std::vector<std::uint8_t>(file.begin(), file.end()));
  SOptions loaded = before;
  Require(LoadOptions(loaded, folder, os) == 0 && loaded == options, "loading the file gives what decoding gives");
}

void CheckRoundTrip(const SOptions& options) {
  const OptionsBytes bytes = EncodeOptions(options);
  SOptions decoded{0, 0, 0, 0, 0};
  Require(DecodeOptions(bytes, decoded) && decoded == options, "every record survives encoding and decoding");
}

}  // namespace
}  // namespace solvane::fuzz

// The first 20 bytes are the record the file is read over (and the one that is round-tripped); the rest
// is the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace solvane::fuzz;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::size_t nRecord = std::min<std::size_t>(size, 20);
  const solvane::SOptions before = RecordFrom(bytes.first(nRecord));
  CheckRoundTrip(before);
  CheckDecode(bytes.subspan(nRecord), before);
  return 0;
}

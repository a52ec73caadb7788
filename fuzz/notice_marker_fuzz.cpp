// The notice state file of any bytes: the notice is due unless the four marker bytes sit at their
// offset; recording the choice puts them there, keeps every other byte, and then the notice is not due.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "about/notice_marker.h"
#include "fuzz_input.h"
#include "settings/data_files.h"
#include "sim/os/os.h"

namespace solvane::fuzz {
namespace {

constexpr std::array<std::uint8_t, 4> kMarker{0xC0, 0xC8, 0xFB, 0xCE};

bool HoldsMarker(const std::vector<std::uint8_t>& file) {
  return file.size() >= kNoticeStateFileSize &&
         std::equal(kMarker.begin(), kMarker.end(), file.begin() + kNoticeMarkerOffset);
}

}  // namespace
}  // namespace solvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace solvane;
  using namespace solvane::fuzz;
  const std::u16string folder = u"/data/";
  const std::u16string path = folder + std::u16string(kNoticeStateFileName);
  const std::vector<std::uint8_t> file(data, data + size);
  sim::CMemoryOs os;
  os.Files().PutFile(path, file);
  Require(IsNoticeDue(os, folder) == !HoldsMarker(file), "the notice is due exactly when the marker is missing");

  RecordNoticeSuppressed(os, folder);
  Require(!IsNoticeDue(os, folder), "a recorded choice is read back");
  const auto written = os.Files().FileBytes(path);
  Require(written.has_value() && HoldsMarker(*written), "the marker is in place");
  for (std::size_t i = 0; i < file.size(); ++i) {
    const bool bMarkerByte = i >= kNoticeMarkerOffset && i < kNoticeStateFileSize;
    Require(bMarkerByte || (*written)[i] == file[i], "no other byte changes");
  }
  return 0;
}

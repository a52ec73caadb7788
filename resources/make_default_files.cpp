// Writes the installation's default data files into the folder named by its one argument:
// "options.dat" holding the default options, and "where.dat" with the notice due.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

#include "settings/data_files.h"
#include "settings/options_format.h"

namespace {

bool WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

std::filesystem::path Named(const std::filesystem::path& folder, std::u16string_view name) {
  return folder / std::filesystem::path(std::u16string(name));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const auto options = solvane::EncodeOptions(solvane::SOptions{});
  // All zero: no suppression marker at its offset.
  const std::vector<std::uint8_t> noticeState(solvane::kNoticeStateFileSize, 0);
  const bool ok = WriteFile(Named(folder, solvane::kOptionsFileName), options) &&
                  WriteFile(Named(folder, solvane::kNoticeStateFileName), noticeState);
  if (!ok) std::fprintf(stderr, "cannot write the default files into %s\n", argv[1]);
  return ok ? 0 : 1;
}

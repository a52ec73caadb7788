// The default files shipped beside the module, as the build generated them.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads a whole file from the directory compiled in as SOLVANE_DEFAULT_FILES_DIR. A missing file
// is recorded as a failure but does not stop the test; the result is then empty.
std::vector<std::uint8_t> ReadShipped(const std::string& name) {
  std::ifstream in(std::string(SOLVANE_DEFAULT_FILES_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.is_open()) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DefaultFiles, OptionsHoldTheDefaultRecord) {
  const std::vector<std::uint8_t> expected = {0x67, 0x04, 0xFC, 0xCE, 1, 0, 0, 0, 1, 0, 0, 0,
                                              0,    0,    0,    0,    1, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(ReadShipped("options.dat"), expected);
}

TEST(DefaultFiles, NoticeStateLeavesTheNoticeDue) {
  const std::vector<std::uint8_t> bytes = ReadShipped("where.dat");
  // Stops here on a short file, since the iterators below would run past its end.
  ASSERT_GE(bytes.size(), 92u);
  const std::vector<std::uint8_t> marker = {0xC0, 0xC8, 0xFB, 0xCE};
  // Only bytes 88 to 91 count; the others may hold anything.
  EXPECT_NE(std::vector<std::uint8_t>(bytes.begin() + 88, bytes.begin() + 92), marker);
}

}  // namespace

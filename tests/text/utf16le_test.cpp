#include "text/utf16le.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace solvane::text {
namespace {

std::vector<std::byte> Bytes(std::initializer_list<unsigned> values) {
  std::vector<std::byte> bytes;
  for (unsigned value : values) bytes.push_back(static_cast<std::byte>(value));
  return bytes;
}

TEST(Utf16LeTest, WritesEachUnitLowByteFirstWithoutAMark) {
  EXPECT_TRUE(ToUtf16LeBytes(u"").empty());
  // ASCII, a unit with both bytes set, and a surrogate pair kept unit by unit.
  EXPECT_EQ(ToUtf16LeBytes(u"A\t\u20AC\U0001F600"),
            Bytes({0x41, 0x00, 0x09, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
}

}  // namespace
}  // namespace solvane::text

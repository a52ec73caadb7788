/*
 * Checks that ParseIid splits an identifier's text into the right fields and throws
 * std::invalid_argument on malformed text. The well-formed texts are parsed in constant
 * expressions, so a parser that no longer works at compile time breaks the build.
 */
#include "host/iid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

namespace solvane::host {
namespace {

TEST(Iid, ParsesTheRegistryFormFieldByField) {
  constexpr Iid iid = ParseIid("000C030E-0000-0000-C000-000000000046");
  static_assert(iid.Data1 == 0x000C030Eu && iid.Data2 == 0 && iid.Data3 == 0);
  static_assert(iid.Data4 == std::array<std::uint8_t, 8>{0xC0, 0x00, 0, 0, 0, 0, 0, 0x46});
  // Mixed case must parse to the same value as the library's constant.
  constexpr Iid mixed = ParseIid("b196B284-bab4-101a-B69C-00aa00341d07");
  EXPECT_EQ(mixed, kIID_IConnectionPointContainer);
  EXPECT_EQ(mixed.Data1, 0xB196B284u);
  EXPECT_EQ(mixed.Data4[7], 0x07);
  EXPECT_NE(kIID_Inspector, kIID_Application);
}

class IidMalformed : public ::testing::TestWithParam<std::string_view> {};

TEST_P(IidMalformed, Throws) { EXPECT_THROW(ParseIid(GetParam()), std::invalid_argument); }

// Among these are braces, a last group of 11 digits instead of 12, '+' in place of a dash, and the
// non-hex digit G.
INSTANTIATE_TEST_SUITE_P(Texts, IidMalformed,
                         ::testing::Values("", "{00063001-0000-0000-C000-000000000046}",
                                           "00063001-0000-0000-C000-00000000004",
                                           "00063001+0000-0000-C000-000000000046",
                                           "0006300G-0000-0000-C000-000000000046"));

}  // namespace
}  // namespace solvane::host

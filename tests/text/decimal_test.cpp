/*
 * Checks that signed 64-bit numbers are written as plain decimal digits, with a minus sign where
 * needed and no grouping, so 1000 has no separator.
 */
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace solvane::text {
namespace {

class ToDecimalTest : public testing::TestWithParam<std::pair<std::int64_t, std::u16string>> {};

TEST_P(ToDecimalTest, WritesDigits) { EXPECT_EQ(ToDecimal(GetParam().first), GetParam().second); }

// The smallest 64-bit value is the delicate case: its magnitude, 9223372036854775808, is one more
// than the type can hold, so simply negating it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDecimalTest,
    testing::Values(std::pair<std::int64_t, std::u16string>{0, u"0"}, std::pair<std::int64_t, std::u16string>{7, u"7"},
                    std::pair<std::int64_t, std::u16string>{-1, u"-1"},
                    std::pair<std::int64_t, std::u16string>{1000, u"1000"},
                    std::pair<std::int64_t, std::u16string>{std::numeric_limits<std::int32_t>::min(), u"-2147483648"},
                    std::pair<std::int64_t, std::u16string>{std::numeric_limits<std::int64_t>::max(),
                                                            u"9223372036854775807"},
                    std::pair<std::int64_t, std::u16string>{std::numeric_limits<std::int64_t>::min(),
                                                            u"-9223372036854775808"}));

}  // namespace
}  // namespace solvane::text

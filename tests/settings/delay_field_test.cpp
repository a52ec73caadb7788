/*
 * Feeds typed texts to ParseDelayField through one table and compares the result, a signed 32-bit
 * number or nothing when the text is refused.
 */
#include "settings/delay_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace solvane {
namespace {

struct SDelayCase {
  const char* name;
  std::u16string text;
  // nullopt means the text is refused, which differs from 0, the value of an empty text or of
  // separators alone.
  std::optional<std::int32_t> value;
};

class DelayFieldTest : public testing::TestWithParam<SDelayCase> {};

TEST_P(DelayFieldTest, ReadsTheTypedDelay) { EXPECT_EQ(ParseDelayField(GetParam().text), GetParam().value); }

// Commas and full stops are skipped wherever they stand, so "1.5" reads as 15. The limit is on the
// value, not on the number of digits: 2147483647 behind a long run of zeros is accepted, while
// 2147483648 and the eleven digits of 10000000000 are refused and must not wrap round. A
// full-width digit is not taken as a digit.
INSTANTIATE_TEST_SUITE_P(
    Table, DelayFieldTest,
    testing::Values(SDelayCase{"Empty", u"", 0}, SDelayCase{"Digits", u"120", 120},
                    SDelayCase{"ThousandsComma", u"1,000", 1000}, SDelayCase{"ThousandsFullStop", u"1.000", 1000},
                    SDelayCase{"FullStopIsSkippedNotADecimalPoint", u"1.5", 15},
                    SDelayCase{"OnlySeparators", u",.", 0}, SDelayCase{"BeyondTheSpinRange", u"5000000", 5000000},
                    SDelayCase{"Largest", u"2147483647", 2147483647},
                    SDelayCase{"LeadingZerosBeforeTheLargest", u"000000000000000000000002147483647", 2147483647},
                    SDelayCase{"OnlyZeros", u"0000000000000000000000000", 0},
                    SDelayCase{"LetterAfterDigits", u"12a", std::nullopt},
                    SDelayCase{"LetterBeforeDigits", u"a12", std::nullopt},
                    SDelayCase{"Space", u"1 2", std::nullopt}, SDelayCase{"Sign", u"-5", std::nullopt},
                    SDelayCase{"FullWidthDigit", u"\uFF11", std::nullopt},
                    SDelayCase{"OneBeyondTheLargest", u"2147483648", std::nullopt},
                    SDelayCase{"TenDigitsAboveTheLargest", u"9999999999", std::nullopt},
                    SDelayCase{"ElevenDigits", u"10000000000", std::nullopt},
                    SDelayCase{"NonZeroDigitFarAboveZeros", u"1000000000000000000000000", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace solvane

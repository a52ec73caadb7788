/*
 * Pins the 24-byte layout of the options record by comparing EncodeOptions with bytes written out
 * by hand, then decodes extreme values back. A change that breaks these tests also makes files
 * already saved unreadable or misread.
 */
#include "settings/options_format.h"

#include <gtest/gtest.h>

namespace solvane {
namespace {

TEST(OptionsFormat, RecordIsWrittenLittleEndianAfterTheSignature) {
  const SOptions options{.deleteSentCopies = 0,
                         .sourceAction = 0,
                         .delaySeconds = 30,
                         .warnBlankContent = 0,
                         .promptOnSendButton = 0};
  // The delay is the third field, so 30 (0x1E) lands in byte 12, the low byte of bytes 12 to 15.
  const OptionsBytes expected = {0x67, 0x04, 0xFC, 0xCE, 0, 0, 0, 0, 0, 0, 0, 0,
                                 0x1E, 0,    0,    0,    0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(EncodeOptions(options), expected);
}

TEST(OptionsFormat, NegativeAndWideValuesKeepEveryByte) {
  const SOptions options{.deleteSentCopies = -1,
                         .sourceAction = 0x01020304,
                         .delaySeconds = INT32_MIN,
                         .warnBlankContent = 2,
                         .promptOnSendButton = INT32_MAX};
  // 0x01020304 is stored as 4, 3, 2, 1 and INT32_MIN as 0, 0, 0, 0x80; -1 fills its four bytes
  // with 0xFF.
  const OptionsBytes expected = {0x67, 0x04, 0xFC, 0xCE, 0xFF, 0xFF, 0xFF, 0xFF, 4,    3, 2, 1,
                                 0,    0,    0,    0x80, 2,    0,    0,    0,    0xFF, 0xFF, 0xFF, 0x7F};
  const OptionsBytes bytes = EncodeOptions(options);
  EXPECT_EQ(bytes, expected);

  SOptions decoded{};
  // The field checks below mean nothing if decoding failed, so the test stops here.
  ASSERT_TRUE(DecodeOptions(bytes, decoded));
  EXPECT_EQ(decoded.deleteSentCopies, -1);
  EXPECT_EQ(decoded.sourceAction, 0x01020304);
  EXPECT_EQ(decoded.delaySeconds, INT32_MIN);
  EXPECT_EQ(decoded.warnBlankContent, 2);
  EXPECT_EQ(decoded.promptOnSendButton, INT32_MAX);
}

}  // namespace
}  // namespace solvane

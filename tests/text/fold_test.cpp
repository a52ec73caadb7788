#include "text/fold.h"

#include <gtest/gtest.h>

#include <string>

namespace solvane::text {
namespace {

struct SFoldCase {
  std::u16string strInput;
  std::u16string strLower;
};

class FoldLowerAZTest : public testing::TestWithParam<SFoldCase> {};

TEST_P(FoldLowerAZTest, FoldsOnlyAToZ) {
  EXPECT_EQ(FoldLowerAZ(GetParam().strInput), GetParam().strLower);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoldLowerAZTest,
    testing::Values(SFoldCase{u"", u""},
                    SFoldCase{u"John.SMITH@Example.COM", u"john.smith@example.com"},
                    // the units just outside A-Z and a-z
                    SFoldCase{u"@AZ[`az{", u"@az[`az{"},
                    // letters with case outside ASCII stay as they are
                    SFoldCase{u"\u00C4B\u00E4b\u0130\u212A\uFF21", u"\u00C4b\u00E4b\u0130\u212A\uFF21"},
                    // surrogates and NUL are units like any other
                    SFoldCase{std::u16string(u"A\U0001F600\xDC00" u"B\0C", 7), std::u16string(u"a\U0001F600\xDC00" u"b\0c", 7)}));

TEST(UpperAZ, FoldsOnlyAToZ) {
  EXPECT_EQ(UpperAZ(u'a'), u'A');
  EXPECT_EQ(UpperAZ(u'z'), u'Z');
  EXPECT_EQ(UpperAZ(u'`'), u'`');
  EXPECT_EQ(UpperAZ(u'{'), u'{');
  EXPECT_EQ(UpperAZ(u'A'), u'A');
  EXPECT_EQ(UpperAZ(u'\u00E4'), u'\u00E4');
}

}  // namespace
}  // namespace solvane::text

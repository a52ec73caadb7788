/*
 * Checks forward and backward search over UTF-16 units, with the start position included in both
 * directions.
 */
#include "text/search.h"

#include <gtest/gtest.h>

namespace solvane::text {
namespace {

// The @ signs stand at 3 and 8, the opening brackets at 1 and 6.
constexpr std::u16string_view kText = u"a(b@c)(d@e)";

TEST(FindFirst, StartsAtThePositionGiven) {
  EXPECT_EQ(FindFirst(kText, u'@'), 3u);
  EXPECT_EQ(FindFirst(kText, u'@', 3), 3u);
  EXPECT_EQ(FindFirst(kText, u'@', 4), 8u);
  EXPECT_EQ(FindFirst(kText, u'@', 9), kNotFound);
  // A start beyond the 11 units is allowed and finds nothing.
  EXPECT_EQ(FindFirst(kText, u'@', 100), kNotFound);
  EXPECT_EQ(FindFirst(kText, u")(", 0), 5u);
  EXPECT_EQ(FindFirst(u"", u'@'), kNotFound);
}

TEST(FindLast, LooksAtOrBeforeThePositionGiven) {
  EXPECT_EQ(FindLast(kText, u'('), 6u);
  EXPECT_EQ(FindLast(kText, u'(', 6), 6u);
  // From 5 backwards, the bracket at 6 is out of reach.
  EXPECT_EQ(FindLast(kText, u'(', 5), 1u);
  EXPECT_EQ(FindLast(kText, u'(', 0), kNotFound);
  EXPECT_EQ(FindLast(kText, u"@"), 8u);
  EXPECT_EQ(FindLast(u"", u'('), kNotFound);
}

TEST(Find, MatchesSurrogateHalvesOnTheirOwn) {
  constexpr std::u16string_view kPair = u"x\U0001F600x";  // x D83D DE00 x
  EXPECT_EQ(FindFirst(kPair, u'\xDE00'), 2u);
  EXPECT_EQ(FindLast(kPair, u'\xD83D'), 1u);
}

}  // namespace
}  // namespace solvane::text

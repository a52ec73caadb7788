/*
 * Decides from the two leading digits of a version text whether Outlook has the ribbon.
 */
#include "about/notice_variant.h"

#include "text/whitespace.h"

namespace solvane {

namespace {

constexpr int kFirstRibbonMajorVersion = 12;

constexpr bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

}  // namespace

bool IsRibbonOutlook(std::u16string_view version) {
  const std::u16string_view trimmed = text::TrimWhiteSpace(version);
  // The length is tested first, which keeps both index reads inside the text.
  if (trimmed.size() < 2 || !IsDigit(trimmed[0]) || !IsDigit(trimmed[1])) return false;
  // "12.0" gives 10 * 1 + 2 = 12 and passes; "11.0" gives 11 and does not.
  return 10 * (trimmed[0] - u'0') + (trimmed[1] - u'0') >= kFirstRibbonMajorVersion;
}

}  // namespace solvane

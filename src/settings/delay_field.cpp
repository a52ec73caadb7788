#include "settings/delay_field.h"

#include <algorithm>
#include <limits>

namespace solvane {

std::optional<std::int32_t> ParseDelayField(std::u16string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Once place is beyond the largest value, any further non-zero digit overflows; holding place there
  // keeps the arithmetic in range however many zeros lead the text.
  constexpr std::int64_t kPlaceCap = kMax + 1;
  std::int64_t nSum = 0;
  std::int64_t nPlace = 1;
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    const char16_t ch = *it;
    if (ch == u',' || ch == u'.') continue;
    if (ch < u'0' || ch > u'9') return std::nullopt;
    nSum += (ch - u'0') * nPlace;
    if (nSum > kMax) return std::nullopt;
    nPlace = std::min(nPlace * 10, kPlaceCap);
  }
  return static_cast<std::int32_t>(nSum);
}

}  // namespace solvane

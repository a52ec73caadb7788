#include "text/decimal.h"

#include <algorithm>

namespace solvane::text {

std::u16string ToDecimal(std::int64_t nValue) {
  // Work on the magnitude as unsigned so that the most negative value needs no special case.
  std::uint64_t nMagnitude = nValue < 0 ? 0 - static_cast<std::uint64_t>(nValue) : static_cast<std::uint64_t>(nValue);
  std::u16string strDigits;
  do {
    strDigits.push_back(static_cast<char16_t>(u'0' + nMagnitude % 10));
    nMagnitude /= 10;
  } while (nMagnitude != 0);
  if (nValue < 0) {
    strDigits.push_back(u'-');
  }
  std::reverse(strDigits.begin(), strDigits.end());
  return strDigits;
}

}  // namespace solvane::text

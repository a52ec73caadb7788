#include "text/decimal.h"

#include <algorithm>

namespace solvane::text {

std::u16string ToDecimal(std::int64_t nValue) {
  std::u16string strDigits;
  AppendDecimal(strDigits, nValue);
  return strDigits;
}

void AppendDecimal(std::u16string& text, std::int64_t nValue) {
  // Work on the magnitude as unsigned so that the most negative value needs no special case.
  std::uint64_t nMagnitude = nValue < 0 ? 0 - static_cast<std::uint64_t>(nValue) : static_cast<std::uint64_t>(nValue);
  const std::size_t nStart = text.size();
  do {
    text.push_back(static_cast<char16_t>(u'0' + nMagnitude % 10));
    nMagnitude /= 10;
  } while (nMagnitude != 0);
  if (nValue < 0) {
    text.push_back(u'-');
  }
  std::reverse(text.begin() + static_cast<std::ptrdiff_t>(nStart), text.end());
}

}  // namespace solvane::text

#include "cli/macros/nearest_macro.h"

#include <algorithm>
#include <vector>

#include "cli/macros/macro_scan.h"
#include "text/fold.h"

namespace solvane::cli {
namespace {

std::size_t MostEdits(std::size_t nLength) {
  if (nLength <= 3) return 1;
  return std::max<std::size_t>(2, nLength / 4);
}

// The edit distance with swaps of neighbours (optimal string alignment), over three rows of the table.
std::size_t EditDistance(std::u16string_view a, std::u16string_view b) {
  std::vector<std::size_t> arrBeforeLast(b.size() + 1), arrLast(b.size() + 1), arrRow(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) arrLast[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    arrRow[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t nReplace = a[i - 1] == b[j - 1] ? 0 : 1;
      arrRow[j] = std::min({arrLast[j] + 1, arrRow[j - 1] + 1, arrLast[j - 1] + nReplace});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        arrRow[j] = std::min(arrRow[j], arrBeforeLast[j - 2] + 1);
      }
    }
    std::swap(arrBeforeLast, arrLast);
    std::swap(arrLast, arrRow);
  }
  return arrLast[b.size()];
}

}  // namespace

std::optional<std::u16string> NearestMacro(std::u16string_view token, std::span<const std::u16string> known) {
  const std::u16string strName = text::FoldLowerAZ(MacroName(token));
  const std::size_t nMost = MostEdits(strName.size());
  std::optional<std::u16string> nearest;
  std::size_t nNearest = nMost + 1;
  for (const std::u16string& strKnown : known) {
    const std::u16string strKnownName = text::FoldLowerAZ(MacroName(strKnown));
    const std::size_t nLengths = std::max(strName.size(), strKnownName.size()) - std::min(strName.size(), strKnownName.size());
    if (nLengths >= nNearest) continue;
    const std::size_t nEdits = EditDistance(strName, strKnownName);
    if (nEdits < nNearest) {
      nNearest = nEdits;
      nearest = strKnown;
    }
  }
  return nearest;
}

}  // namespace solvane::cli

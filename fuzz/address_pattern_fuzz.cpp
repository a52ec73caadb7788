// The hand-written address matcher against the standard library's backtracking search for the same
// pattern, and the entry rule built on it. The standard search recurses per character, so it only
// sees short texts; the hand-written one also gets the long ones, where only the entry rule's own
// properties are checked.

#include <cstddef>
#include <cstdint>
#include <regex>
#include <string>

#include "fuzz_input.h"
#include "sending/address_pattern.h"
#include "sending/entry_address.h"
#include "sending/recipient_names.h"
#include "text/wide.h"
#include "text/whitespace.h"

namespace solvane::fuzz {
namespace {

constexpr std::size_t kReferenceLength = 48;

const std::wregex& Reference() {
  static const std::wregex re(
      LR"([a-zA-Z0-9._%\-+&=!#$*/?^`{|}~]+(?:'[a-zA-Z0-9._%\-+&=!#$*/?^`{|}~]+)*@[a-zA-Z0-9._%\-]+\.[a-zA-Z]+)",
      std::regex::ECMAScript);
  return re;
}

// Every successive match of the reference and of the product, from the start, must agree in place and
// length; the last one is what the product extracts.
void CompareWithReference(const std::u16string& text) {
  const std::wstring wide = text::WidenUnits(text);
  std::size_t nFrom = 0;
  std::u16string strLast;
  for (;;) {
    std::wsmatch match;
    const bool bFound = std::regex_search(wide.cbegin() + static_cast<std::ptrdiff_t>(nFrom), wide.cend(), match,
                                          Reference());
    const auto found = FindAddress(text, nFrom);
    Require(bFound == found.has_value(), "the matcher finds a match exactly when the standard search does", text);
    if (!bFound) break;
    const auto nStart = static_cast<std::size_t>(match[0].first - wide.cbegin());
    const auto nLength = static_cast<std::size_t>(match.length(0));
    Require(found->nStart == nStart && found->nLength == nLength, "the matches lie at the same place", text);
    strLast = text.substr(nStart, nLength);
    nFrom = nStart + nLength;
  }
  Require(ExtractLastAddress(text) == strLast, "the last match is the one extracted", text);
}

// What an entry yields is empty or one whole address with no A-Z left, found in the address text when
// that holds an address and in the display name otherwise; an empty address text yields nothing.
void CheckEntry(const std::u16string& address, const std::u16string& name) {
  const std::u16string strResult = ExtractEntryAddress(address, name);
  if (text::TrimWhiteSpace(address).empty()) {
    Require(strResult.empty(), "an empty address text yields nothing", name);
    return;
  }
  const bool bFromAddress = FindAddress(address).has_value();
  Require(strResult.empty() == (!bFromAddress && !FindAddress(name)), "an entry with an address yields one", address);
  if (strResult.empty()) return;
  Require(NormaliseAddress(strResult) == strResult, "the result is normalised", strResult);
  const auto whole = FindAddress(strResult);
  Require(whole && whole->nStart == 0 && whole->nLength == strResult.size(), "the result is one whole address",
          strResult);
  const std::u16string strSource = NormaliseAddress(bFromAddress ? address : name);
  Require(strSource.find(strResult) != std::u16string::npos, "the result comes from the right text", strResult);
}

}  // namespace
}  // namespace solvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace solvane::fuzz;
  CInput input({data, size});
  const std::u16string_view alphabet = u"aZ9._%-+'@.@@ x.y/&<>;,()\t";
  const std::u16string address = input.Text(alphabet, 1 << 16);
  const std::u16string name = input.Text(alphabet, 1 << 16);
  if (address.size() <= kReferenceLength) CompareWithReference(address);
  if (name.size() <= kReferenceLength) CompareWithReference(name);
  CheckEntry(address, name);
  return 0;
}

#include "sending/address_pattern.h"

namespace solvane {

namespace {

bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsDomainUnit(char16_t c) {
  return IsLetter(c) || (c >= u'0' && c <= u'9') || c == u'.' || c == u'_' || c == u'%' || c == u'-';
}

// Characters an address may carry unquoted before "@" besides the domain's own.
bool IsLocalUnit(char16_t c) {
  if (IsDomainUnit(c)) return true;
  switch (c) {
    case u'+': case u'&': case u'=': case u'!': case u'#': case u'$': case u'*':
    case u'/': case u'?': case u'^': case u'`': case u'{': case u'|': case u'}': case u'~':
      return true;
    default:
      return false;
  }
}

// End of the longest local part starting at `i` (text[i] is a local unit): local units, and an
// apostrophe only where a local unit follows it.
std::size_t LocalPartEnd(std::u16string_view text, std::size_t i) {
  for (;;) {
    while (i < text.size() && IsLocalUnit(text[i])) ++i;
    if (i + 1 < text.size() && text[i] == u'\'' && IsLocalUnit(text[i + 1])) {
      ++i;
      continue;
    }
    return i;
  }
}

// End of the match whose domain starts at `i` (just after "@"), if the domain part can match there.
// The greedy domain run [i, r) gives back characters until a "." at k followed by a letter can follow
// it, so the match uses the largest such k with i < k; the letters then run as far as they go, which
// never passes r because letters are domain units.
std::optional<std::size_t> DomainPartEnd(std::u16string_view text, std::size_t i) {
  std::size_t r = i;
  while (r < text.size() && IsDomainUnit(text[r])) ++r;
  if (r < i + 3) return std::nullopt;  // at least one unit, ".", one letter
  for (std::size_t k = r - 2; k > i; --k) {
    if (text[k] == u'.' && IsLetter(text[k + 1])) {
      std::size_t end = k + 1;
      while (end < r && IsLetter(text[end])) ++end;
      return end;
    }
  }
  return std::nullopt;
}

}  // namespace

// A start s succeeds only when the longest local part from s ends right before "@": the local part
// holds no "@", and any shorter one ends before a local unit or an apostrophe. Every start inside that
// local part reaches the same end, and so the same "@" and the same outcome; after a failed start the
// search therefore resumes at the end of its local part. Each "@"'s domain run lies beyond the previous
// one (domain units are local units), so every unit is visited a bounded number of times.
std::optional<SAddressMatch> FindAddress(std::u16string_view text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size()) {
    if (!IsLocalUnit(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    const std::size_t at = LocalPartEnd(text, i);
    if (at < text.size() && text[at] == u'@') {
      if (const auto end = DomainPartEnd(text, at + 1)) return SAddressMatch{start, *end - start};
    }
    i = at;
  }
  return std::nullopt;
}

std::u16string ExtractLastAddress(std::u16string_view text) {
  std::optional<SAddressMatch> last;
  std::size_t from = 0;
  while (const auto match = FindAddress(text, from)) {
    last = match;
    from = match->nStart + match->nLength;
  }
  if (!last) return {};
  return std::u16string(text.substr(last->nStart, last->nLength));
}

}  // namespace solvane

#pragma once

#include <string>
#include <string_view>

namespace solvane::text {

// UTF-16 to UTF-8 that keeps every code unit: a surrogate pair becomes its four-byte sequence, and an
// unpaired surrogate is written in the generalized three-byte form (ED A0..BF 80..BF), so that
// FromUtf8(ToUtf8(s)) == s for every s, including texts that are not well-formed UTF-16.
std::string ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16. The generalized three-byte form of a surrogate decodes to that single unit, which
// makes the round trip above exact. Bytes that form no sequence (a stray continuation byte, C0, C1 and
// F5..FF, an overlong form, a value above U+10FFFF, a sequence cut short) are replaced by U+FFFD, one per
// maximal ill-formed subsequence, as Unicode recommends; decoding then resumes at the first byte that was
// not part of it.
std::u16string FromUtf8(std::string_view bytes);

}  // namespace solvane::text

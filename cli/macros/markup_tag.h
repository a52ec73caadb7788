#pragma once

#include <cstddef>
#include <string_view>

namespace solvane::cli {

// What a tag of HTML markup is to a macro token: one of the spans Word's editor wraps a word in to mark a
// spelling or grammar doubt (<span class=SpellE>, <span class="GramE">, and their </span>), or any other.
enum class MarkupTagKind { ProofingStart, ProofingEnd, Other };

struct SMarkupTag {
  std::size_t nLength = 0;  // 0: no tag begins there
  MarkupTagKind kind = MarkupTagKind::Other;
};

// The tag or comment that begins at text[nAt], a "<". A "<" that opens no tag (followed by a space, a
// digit, "%") is text and gives nLength 0. A tag or comment that the end of the text cuts short runs to
// the end, as HTML reads it: nothing after it is text.
SMarkupTag ReadMarkupTag(std::u16string_view text, std::size_t nAt);

}  // namespace solvane::cli

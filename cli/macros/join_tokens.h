#pragma once

#include <string>
#include <string_view>

namespace solvane::cli {

// The HTML with every token that Word's spelling and grammar marks split (a joined token) written whole
// and escaped, "&lt;%NAME%&gt;", the marks inside it dropped; everything else stays as it is. One
// replacement of the escaped form then serves the split tokens as well.
std::u16string JoinSplitTokens(std::u16string_view html);

}  // namespace solvane::cli

#pragma once

#include <string>
#include <string_view>

namespace solvane::cli {

// The readable text of an HTML body, for the plain-text part that goes beside it and for the blank
// content check: tags are dropped (the contents of head, style and script with them), line-breaking
// tags become line breaks, runs of white space between words become one space, and the character
// references of the Latin-1 range that mail writers use, and every numeric one, are decoded.
std::u16string HtmlToText(std::u16string_view html);

}  // namespace solvane::cli

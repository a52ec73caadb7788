#pragma once

#include <string>
#include <string_view>

namespace solvane::cli {

// The readable text of an HTML body, for the plain-text part that goes beside it and for the blank
// content check: tags are dropped (the contents of head, style and script with them), line-breaking
// tags become line breaks, runs of white space between words become one space, and the character
// references of the Latin-1 range that mail writers use, and every numeric one, are decoded. A table
// gives one line per row with its cells apart by a tab, which a terminal lines up at its tab stops and
// a spreadsheet pastes as columns, so "<tr><td>Amount</td><td>1250.00</td></tr>" reads "Amount\t1250.00".
std::u16string HtmlToText(std::u16string_view html);

}  // namespace solvane::cli

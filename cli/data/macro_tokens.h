#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace solvane::cli {

// The macro tokens a text holds, each as its plain form "<%NAME%>", in the order they stand: in plain
// text "<%NAME%>", in HTML its escaped form "&lt;%NAME%&gt;". NAME is one or more characters other than
// white space, "%", "<", ">" and "&".
std::vector<std::u16string> MacroTokensIn(std::u16string_view text, bool bHtml);

}  // namespace solvane::cli

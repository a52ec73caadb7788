#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace solvane::cli {

// How a macro token stands in its text.
enum class MacroTokenKind {
  Whole,   // in one piece: "<%NAME%>", or in HTML also "&lt;%NAME%&gt;"
  Joined,  // in HTML, split only by the spelling and grammar marks of Word's editor, which balance inside it
  Broken,  // split by other markup, or by marks that do not balance inside it: a hole no value can fill
};

// A macro token: its plain form "<%NAME%>", the code units [nBegin, nEnd) it takes in the text, and how
// it stands there.
struct SMacroToken {
  std::u16string strToken;
  std::size_t nBegin = 0;
  std::size_t nEnd = 0;
  MacroTokenKind kind = MacroTokenKind::Whole;

  bool operator==(const SMacroToken&) const = default;
};

// Every macro token of the text, in text order. NAME is one or more characters other than white space
// (NBSP among it), control characters, "%", "<", ">" and "&". In HTML a token is also found escaped, as a
// mail program writes it, and with tags inside it after its "&lt;%", its name then being its text
// without them. A tag's own text (an attribute's value) holds tokens in one piece only. The opening and
// the closing are of one kind: "<%NAME%&gt;" is no token.
std::vector<SMacroToken> ScanMacroTokens(std::u16string_view text, bool bHtml);

// The name of a plain token: "COMPANY" of "<%COMPANY%>".
std::u16string_view MacroName(std::u16string_view plainToken);

// The form of a plain token in HTML text: "&lt;%COMPANY%&gt;" of "<%COMPANY%>".
std::u16string EscapedMacroForm(std::u16string_view plainToken);

}  // namespace solvane::cli

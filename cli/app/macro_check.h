#pragma once

#include <string>
#include <vector>

#include "cli/macros/run_forms.h"
#include "cli/mime/eml_message.h"

namespace solvane::cli {

// Checks every macro token of the message's subject and text parts, signed parts included, against the
// macros the run knows, before anything is sent: a token that names none of them (or that markup has
// broken apart), unless bAllowUnknown, and a known macro inside a signed part are refused, a line for
// each naming the token and where it stands (CBadInput). Returns the known tokens the message uses, each once,
// in the order they first stand.
// Writes every macro token that Word's spelling and grammar marks split whole in the message's HTML texts,
// so the copies replace it as the token it is. A message without such a token is left as it is.
void JoinSplitMacros(SEmlMessage& message);

// `strNoMacro` ends the line of an unknown token: "people.csv has no column for".
std::vector<std::u16string> CheckMessageMacros(const SEmlMessage& message, const CRunForms& forms, bool bAllowUnknown,
                                               const std::string& strNoMacro);

}  // namespace solvane::cli

#pragma once

#include <string>
#include <string_view>

#include "macros/macro_table.h"
#include "state/recipient_list.h"

namespace solvane {

// The text that replaces a form's token for the record: the record's value, HTML-escaped (& < > ") for
// an HTML form so that it stays text, not markup, and with each line break (CR LF, CR or LF) as one
// space for a one-line form. A value that this changes is written into `escaped`, which the result then
// views; any other is viewed where it is.
std::u16string_view MacroValue(const SRecipientItem& record, const SMacroForm& form, std::u16string& escaped);

}  // namespace solvane

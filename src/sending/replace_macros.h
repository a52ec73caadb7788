#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "macros/macro_table.h"
#include "state/recipient_list.h"

namespace solvane {

// Replaces, form by form in the given order, every occurrence of the form's token in text by the record's
// value for that form's macro, and returns the number of occurrences replaced over all forms. Tokens are
// matched code unit by code unit; an inserted value is not searched again for the token that produced it,
// but the forms that follow do search it. Values replacing an HTML form are HTML-escaped.
std::size_t ReplaceMacros(std::u16string& text, const SRecipientItem& record, std::span<const SMacroForm> forms);

}  // namespace solvane

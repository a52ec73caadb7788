#pragma once

#include <optional>
#include <string_view>

namespace solvane {

// The blank-content warning: what the user is told when the message's subject, or else its body, is
// empty; nothing when both have text. Only an empty text is blank: one of spaces or line breaks passes.
// A text that could not be read is passed as empty.
std::optional<std::u16string_view> BlankContentWarning(std::u16string_view subject, std::u16string_view body);

}  // namespace solvane

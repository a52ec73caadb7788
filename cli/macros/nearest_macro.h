#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace solvane::cli {

// The known token nearest to a token the run does not know, to suggest in its place: the fewest edits
// between their names (a unit inserted, deleted, replaced, or two neighbours swapped), A-Z case aside.
// Only a close one is suggested: at most 1 edit for a name of up to 3 characters, 2 up to 11, and a
// quarter of its length beyond. The first of equally near ones wins; nothing when none is close.
std::optional<std::u16string> NearestMacro(std::u16string_view token, std::span<const std::u16string> known);

}  // namespace solvane::cli

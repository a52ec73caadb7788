#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace solvane {

// Where one address match lies in a text, in code units.
struct SAddressMatch {
  std::size_t nStart = 0;
  std::size_t nLength = 0;
};

// Leftmost match, at or after `from`, of the address pattern
//   local '@' domain '.' letters
// where local is a run of A-Z a-z 0-9 . _ % - + & = ! # $ * / ? ^ ` { | } ~ in which an apostrophe may
// stand between two such characters, domain is a run of A-Z a-z 0-9 . _ % -, and letters is a run of
// A-Z a-z. Repetitions are greedy, and the domain gives characters back until a "." followed by a
// letter can follow it, exactly as a backtracking regular-expression search would. Runs in time linear
// in the text and without recursion, so a text of any length is safe.
std::optional<SAddressMatch> FindAddress(std::u16string_view text, std::size_t from = 0);

// The last of the successive matches in `text` (each search starts where the previous match ended);
// empty when there is none.
std::u16string ExtractLastAddress(std::u16string_view text);

}  // namespace solvane

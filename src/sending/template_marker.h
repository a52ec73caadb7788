#pragma once

#include <string_view>

namespace solvane {

// The subject the template copy is given when a run ends, before it is moved to Deleted Items; every
// mail item there whose subject is exactly this text is then deleted for good. It must therefore be a
// text no real message carries as its subject.
inline constexpr std::u16string_view kTemplateMarker = u"{Solvane template copy #9F3C2A71-5B0E-4D86-A1C4-7E2B90D3}";
static_assert(kTemplateMarker.size() == 57);

}  // namespace solvane

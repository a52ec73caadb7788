#pragma once

#include <string_view>

namespace solvane {

// Whether Outlook's version text names Outlook 2007 or later, whose compose windows show custom
// toolbars on the ribbon: after trimming white space, its first two characters are decimal digits
// forming 12 or more. Only those two count, so "9.0", a single character or an empty text do not.
bool IsRibbonOutlook(std::u16string_view version);

}  // namespace solvane

#pragma once

#include <string_view>

namespace solvane {

namespace os {
class Os;
}

// Opens a web or mailto: address in the program the user has for it. When the shell cannot open the
// address itself, the URL protocol handler is asked through rundll32, then Internet Explorer. True when
// one of the three attempts succeeded; nothing is shown when all fail.
bool OpenAddress(os::Os& os, std::u16string_view address);

}  // namespace solvane

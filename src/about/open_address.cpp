#include "about/open_address.h"

#include <new>
#include <string>

#include "os/os.h"

namespace solvane {

namespace {

// The shell's result values up to this one are error codes.
constexpr int kLastShellError = 32;

bool Opened(int shellResult) { return shellResult > kLastShellError; }

}  // namespace

bool OpenAddress(os::Os& os, std::u16string_view address) {
  if (Opened(os.ShellOpen(address, u""))) return true;
  std::u16string strParameters;
  try {
    strParameters = u"url.dll,FileProtocolHandler " + std::u16string(address);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (Opened(os.ShellOpen(u"rundll32.exe", strParameters))) return true;
  return Opened(os.ShellOpen(u"IEXPLORE.EXE", address));
}

}  // namespace solvane

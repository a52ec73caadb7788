#pragma once

#include "os/status.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// The port's outcome for a Win32 error code. Codes without a closer match (device and network errors,
// for example) are reported as kAccessDenied: the operation was refused.
os::Status StatusFromError(DWORD error);

// StatusFromError of GetLastError().
os::Status LastErrorStatus();

}  // namespace solvane::win32

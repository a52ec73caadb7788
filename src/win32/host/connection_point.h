#pragma once

#include "host/status.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// Asks the host object for IConnectionPointContainer: *ppv gets this adapter's host container for it,
// whose points connect the product's sinks through event sinks of this adapter (see event_sink.h).
host::Status QueryConnectionPointContainer(IUnknown* pObject, void** ppv);

}  // namespace solvane::win32

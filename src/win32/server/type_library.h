#pragma once

#include <string>

#include "win32/windows_api.h"

namespace solvane::win32 {

// The type library VantrelLib stored in the module (resource 1), registered with the module's folder as
// its help folder; registering it also registers the typelib marshaller for its dual interface IAddin.
HRESULT RegisterTypeLibrary(const std::u16string& modulePath);
// Does nothing when the library is not registered, so unregistering twice succeeds.
HRESULT UnregisterTypeLibrary();

}  // namespace solvane::win32

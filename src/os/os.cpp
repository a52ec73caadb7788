/*
 * Defines the virtual destructors that let the port's objects be destroyed through their
 * interfaces.
 */
#include "os/os.h"

namespace solvane::os {

File::~File() = default;
RegistryKey::~RegistryKey() = default;
Os::~Os() = default;

}  // namespace solvane::os

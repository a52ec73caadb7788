#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/iid.h"
#include "os/os.h"
#include "os/registry.h"
#include "os/status.h"

namespace solvane {

// The fixed identifiers of the add-in's COM server: its class, type library, application and interface.
inline constexpr host::Iid kCLSID_Addin = host::ParseIid("4B5C7BF6-4FEA-4530-B203-AA7BB2EDEE52");
inline constexpr host::Iid kLIBID_VantrelLib = host::ParseIid("01349693-D91C-402B-8E5F-78DDD3FCA10F");
inline constexpr host::Iid kAPPID_Vantrel = host::ParseIid("EA248C1E-B21E-4D3D-AB9A-5E6C6889EB91");
inline constexpr host::Iid kIID_IAddin = host::ParseIid("BCFDB1C7-7329-4172-8A41-D5FEA3244856");

// Registration writes the application-id keys first, the class keys (with Outlook's add-in key) second
// and the type library's keys (the library and its interface) last; unregistration removes the class
// keys, then the type library's, then the application id's.
enum class ERegistrationGroup { kApplicationId, kClass, kTypeLibrary };

struct SRegistryValue {
  std::u16string Name;  // empty: the key's default value
  std::variant<std::u16string, std::uint32_t> Data;
};

struct SRegistrationKey {
  ERegistrationGroup Group;
  os::RegistryRoot Root;
  std::u16string Path;
  // Removed with everything below it before it is written, so nothing of an earlier registration stays.
  bool bReplaceWhole;
  // Removed with everything below it at unregistration. The shared keys above it (AppID, CLSID, Office's
  // add-in key) always stay.
  bool bRemove;
  std::vector<SRegistryValue> Values;
};

// Every key registration writes, each before the keys below it; the class's in-process server and the
// type library are the module file in its folder. `moduleFolder` ends with its separator; an installer
// passes the name of its folder property instead ("[INSTALLFOLDER]"). The type library is registered for
// the bitness this code is built for, which is the module's.
std::vector<SRegistrationKey> RegistrationKeys(std::u16string_view moduleFolder, std::u16string_view moduleName);
// The same for the module at its full path, split at its last backslash.
std::vector<SRegistrationKey> RegistrationKeys(std::u16string_view modulePath);

// Writes the group's keys in order and stops at the first failure, which it returns; what was written
// before it stays.
os::Status WriteRegistration(os::Os& os, ERegistrationGroup group, std::u16string_view modulePath);
// Removes the group's keys and stops at the first failure, which it returns. A key that is not there
// is no failure, so unregistering twice succeeds.
os::Status RemoveRegistration(os::Os& os, ERegistrationGroup group);

}  // namespace solvane

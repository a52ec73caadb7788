#pragma once

#include <memory>
#include <string_view>

#include "os/registry.h"
#include "win32/unique.h"

namespace solvane::win32 {

// The registry through the Advapi32 functions. No view flag is given, so a 32-bit module on 64-bit
// Windows reads and writes the 32-bit view, where 32-bit Office looks for its add-ins and classes.
HKEY RootKey(os::RegistryRoot root);

std::unique_ptr<os::RegistryKey> CreateRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                   os::Status* status);
std::unique_ptr<os::RegistryKey> OpenRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                 os::Status* status);
os::Status DeleteRegistryTree(os::RegistryRoot root, std::u16string_view path);

// An open key, with read and write access where the user has it, otherwise read access.
class CWindowsRegistryKey final : public os::RegistryKey {
 public:
  explicit CWindowsRegistryKey(UniqueHkey key);

  os::Status SetString(std::u16string_view name, std::u16string_view value) override;
  os::Status SetNumber(std::u16string_view name, std::uint32_t value) override;
  os::Status ReadString(std::u16string_view name, std::u16string& value) const override;
  os::Status ReadNumber(std::u16string_view name, std::uint32_t& value) const override;
  os::Status SubkeyNames(std::vector<std::u16string>& names) const override;
  os::Status ValueNames(std::vector<std::u16string>& names) const override;

 private:
  os::Status SetValue(std::u16string_view name, DWORD type, const void* data, DWORD size);
  // Reads the value's type and bytes; `bytes` grows to fit.
  os::Status QueryValue(std::u16string_view name, DWORD& type, std::vector<BYTE>& bytes) const;

  UniqueHkey m_hKey;
};

}  // namespace solvane::win32

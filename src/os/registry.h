#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/status.h"

namespace solvane::os {

enum class RegistryRoot { kClassesRoot, kCurrentUser, kLocalMachine };

// An open registry key. Key paths are separated by '\\' on every platform; names compare without regard
// to A-Z case; the empty value name is the key's default value.
class RegistryKey {
 public:
  virtual ~RegistryKey();
  virtual Status SetString(std::u16string_view name, std::u16string_view value) = 0;
  virtual Status SetNumber(std::u16string_view name, std::uint32_t value) = 0;
  virtual Status ReadString(std::u16string_view name, std::u16string& value) const = 0;
  virtual Status ReadNumber(std::u16string_view name, std::uint32_t& value) const = 0;
  virtual Status SubkeyNames(std::vector<std::u16string>& names) const = 0;
  virtual Status ValueNames(std::vector<std::u16string>& names) const = 0;
};

}  // namespace solvane::os

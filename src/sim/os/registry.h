#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "os/registry.h"

namespace solvane::sim {

// An in-memory registry with the three roots the add-in writes to. Thread-safe. Writes below a key can
// be denied, as for a user without the rights to change the local machine's keys.
class CMemoryRegistry {
 public:
  CMemoryRegistry();
  ~CMemoryRegistry();

  std::unique_ptr<os::RegistryKey> CreateKey(os::RegistryRoot root, std::u16string_view path, os::Status* status);
  std::unique_ptr<os::RegistryKey> OpenKey(os::RegistryRoot root, std::u16string_view path, os::Status* status);
  os::Status DeleteTree(os::RegistryRoot root, std::u16string_view path);

  // Creating, writing and deleting the key and everything below it fail with kAccessDenied.
  void DenyWrites(os::RegistryRoot root, std::u16string_view path);

 private:
  friend class CMemoryRegistryKey;

  using KeyPath = std::vector<std::u16string>;  // folded names from the root down
  struct SValue {
    std::u16string strName;
    std::variant<std::u16string, std::uint32_t> data;
  };
  struct SKey {
    std::u16string strName;
    std::map<std::u16string, std::unique_ptr<SKey>> mapSubkeys;
    std::map<std::u16string, SValue> mapValues;
  };

  SKey* Find(os::RegistryRoot root, const KeyPath& path);
  bool WriteDenied(os::RegistryRoot root, const KeyPath& path) const;

  std::mutex m_mutex;
  std::array<SKey, 3> m_arrRoots;
  std::vector<std::pair<os::RegistryRoot, KeyPath>> m_arrDeniedWrites;
};

}  // namespace solvane::sim

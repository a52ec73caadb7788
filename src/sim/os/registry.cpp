/*
 * Keeps an in-memory registry as one tree of nested maps per root, with a single mutex over all of
 * it. Paths are split at backslashes and folded to lower case for A-Z before any lookup, while the
 * names as spelled are stored beside the folded map keys for listing. CreateKey and OpenKey give
 * out handles that hold no node, only the root and the folded path, so each call on a handle locks
 * the registry and walks the tree again. Handles point back to the registry without owning it, so
 * it must outlive them. Denied paths are kept apart from the tree and checked when a key is
 * created, written or deleted.
 */
#include "sim/os/registry.h"

#include <algorithm>

#include "text/fold.h"

namespace solvane::sim {

using os::RegistryRoot;
using os::Status;

namespace {

// The names of a key path, as spelled, without empty ones.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> names;
  std::size_t start = 0;
  // With `<=` an empty path or a trailing backslash gets one more pass, which finds an empty name
  // and adds nothing. "\A\\B" gives "A" and "B".
  while (start <= path.size()) {
    // Clamping turns npos, for the last name, into the path's end.
    const std::size_t end = std::min(path.find(u'\\', start), path.size());
    if (end > start) {
      names.emplace_back(path.substr(start, end - start));
    }
    start = end + 1;
  }
  return names;
}

std::vector<std::u16string> Folded(std::vector<std::u16string> names) {
  for (auto& name : names) {
    name = text::FoldLowerAZ(name);
  }
  return names;
}

}  // namespace

// A handle naming a key by its path; it finds the key again for every call, so a deleted key answers
// kNotFound.
class CMemoryRegistryKey final : public os::RegistryKey {
 public:
  CMemoryRegistryKey(CMemoryRegistry& registry, RegistryRoot root, CMemoryRegistry::KeyPath path)
      : m_pRegistry(&registry), m_root(root), m_arrPath(std::move(path)) {}

  Status SetString(std::u16string_view name, std::u16string_view value) override {
    return Set(name, std::u16string(value));
  }
  Status SetNumber(std::u16string_view name, std::uint32_t value) override { return Set(name, value); }
  Status ReadString(std::u16string_view name, std::u16string& value) const override { return Read(name, value); }
  Status ReadNumber(std::u16string_view name, std::uint32_t& value) const override { return Read(name, value); }

  Status SubkeyNames(std::vector<std::u16string>& names) const override {
    std::lock_guard lock(m_pRegistry->m_mutex);
    // Cleared before the lookup, so a deleted key leaves the caller an empty list rather than old
    // names.
    names.clear();
    const auto* pKey = m_pRegistry->Find(m_root, m_arrPath);
    if (pKey == nullptr) {
      return Status::kNotFound;
    }
    // The map is sorted by folded name, so names come in that order and not in order of creation.
    for (const auto& [folded, spSubkey] : pKey->mapSubkeys) {
      names.push_back(spSubkey->strName);
    }
    return Status::kOk;
  }

  Status ValueNames(std::vector<std::u16string>& names) const override {
    std::lock_guard lock(m_pRegistry->m_mutex);
    names.clear();
    const auto* pKey = m_pRegistry->Find(m_root, m_arrPath);
    if (pKey == nullptr) {
      return Status::kNotFound;
    }
    for (const auto& [folded, value] : pKey->mapValues) {
      names.push_back(value.strName);
    }
    return Status::kOk;
  }

 private:
  template <class T>
  Status Set(std::u16string_view name, T data) {
    std::lock_guard lock(m_pRegistry->m_mutex);
    auto* pKey = m_pRegistry->Find(m_root, m_arrPath);
    if (pKey == nullptr) {
      return Status::kNotFound;
    }
    // Checked after the lookup: a missing key below a denied path answers kNotFound, not
    // kAccessDenied.
    if (m_pRegistry->WriteDenied(m_root, m_arrPath)) {
      return Status::kAccessDenied;
    }
    // The whole entry is replaced, so writing "PATH" over "Path" changes the listed spelling too,
    // and a number may take the place of a text.
    pKey->mapValues[text::FoldLowerAZ(name)] = CMemoryRegistry::SValue{std::u16string(name), std::move(data)};
    return Status::kOk;
  }

  template <class T>
  Status Read(std::u16string_view name, T& value) const {
    std::lock_guard lock(m_pRegistry->m_mutex);
    const auto* pKey = m_pRegistry->Find(m_root, m_arrPath);
    if (pKey == nullptr) {
      return Status::kNotFound;
    }
    const auto it = pKey->mapValues.find(text::FoldLowerAZ(name));
    if (it == pKey->mapValues.end()) {
      return Status::kNotFound;
    }
    // No conversion between text and number takes place; on a mismatch `value` keeps what it had.
    const T* pData = std::get_if<T>(&it->second.data);
    if (pData == nullptr) {
      return Status::kWrongType;
    }
    value = *pData;
    return Status::kOk;
  }

  CMemoryRegistry* m_pRegistry;
  RegistryRoot m_root;
  CMemoryRegistry::KeyPath m_arrPath;
};

CMemoryRegistry::CMemoryRegistry() = default;
CMemoryRegistry::~CMemoryRegistry() = default;

// Expects folded names and the mutex held; the pointer is good only until the lock goes, since a
// deletion may free the key. An empty path gives the root itself.
CMemoryRegistry::SKey* CMemoryRegistry::Find(RegistryRoot root, const KeyPath& path) {
  SKey* pKey = &m_arrRoots[static_cast<std::size_t>(root)];
  for (const auto& name : path) {
    const auto it = pKey->mapSubkeys.find(name);
    if (it == pKey->mapSubkeys.end()) {
      return nullptr;
    }
    pKey = it->second.get();
  }
  return pKey;
}

// A denied path covers itself and all paths it is a prefix of, name by name: {a, b} covers {a, b,
// c} but neither {a} nor {a, bc}. The size test must come first, as std::equal would otherwise
// read past the end of a shorter path.
bool CMemoryRegistry::WriteDenied(RegistryRoot root, const KeyPath& path) const {
  return std::any_of(m_arrDeniedWrites.begin(), m_arrDeniedWrites.end(), [&](const auto& denied) {
    return denied.first == root && denied.second.size() <= path.size() &&
           std::equal(denied.second.begin(), denied.second.end(), path.begin());
  });
}

std::unique_ptr<os::RegistryKey> CMemoryRegistry::CreateKey(RegistryRoot root, std::u16string_view path,
                                                           Status* status) {
  std::lock_guard lock(m_mutex);
  const auto arrNames = SplitKeyPath(path);
  KeyPath arrPath = Folded(arrNames);
  // Only a key that would have to be made is refused. An existing key below a denied path still
  // gives a handle, whose writes then fail.
  if (Find(root, arrPath) == nullptr && WriteDenied(root, arrPath)) {
    if (status != nullptr) {
      *status = Status::kAccessDenied;
    }
    return nullptr;
  }
  SKey* pKey = &m_arrRoots[static_cast<std::size_t>(root)];
  for (std::size_t i = 0; i < arrPath.size(); ++i) {
    // The lookup inserts an empty pointer for a new name, filled at once below. A key already
    // there keeps the spelling it was created with.
    auto& spSubkey = pKey->mapSubkeys[arrPath[i]];
    if (!spSubkey) {
      spSubkey = std::make_unique<SKey>();
      spSubkey->strName = arrNames[i];
    }
    pKey = spSubkey.get();
  }
  if (status != nullptr) {
    *status = Status::kOk;
  }
  return std::make_unique<CMemoryRegistryKey>(*this, root, std::move(arrPath));
}

std::unique_ptr<os::RegistryKey> CMemoryRegistry::OpenKey(RegistryRoot root, std::u16string_view path,
                                                         Status* status) {
  std::lock_guard lock(m_mutex);
  KeyPath arrPath = Folded(SplitKeyPath(path));
  const bool bFound = Find(root, arrPath) != nullptr;
  if (status != nullptr) {
    *status = bFound ? Status::kOk : Status::kNotFound;
  }
  return bFound ? std::make_unique<CMemoryRegistryKey>(*this, root, std::move(arrPath)) : nullptr;
}

Status CMemoryRegistry::DeleteTree(RegistryRoot root, std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  KeyPath arrPath = Folded(SplitKeyPath(path));
  if (arrPath.empty()) {
    return Status::kAccessDenied;  // a root cannot be deleted
  }
  // The last name is taken off to find the parent, whose map must do the erasing, and put back for
  // the denial check on the full path.
  const std::u16string strLast = arrPath.back();
  arrPath.pop_back();
  SKey* pParent = Find(root, arrPath);
  if (pParent == nullptr || !pParent->mapSubkeys.contains(strLast)) {
    return Status::kNotFound;
  }
  arrPath.push_back(strLast);
  if (WriteDenied(root, arrPath)) {
    return Status::kAccessDenied;
  }
  pParent->mapSubkeys.erase(strLast);
  return Status::kOk;
}

// The key need not exist. Handles given out earlier are affected as well, because they check at
// each write.
void CMemoryRegistry::DenyWrites(RegistryRoot root, std::u16string_view path) {
  std::lock_guard lock(m_mutex);
  m_arrDeniedWrites.emplace_back(root, Folded(SplitKeyPath(path)));
}

}  // namespace solvane::sim

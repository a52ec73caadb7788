#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "os/file.h"

namespace solvane::sim {

// One open handle on a file: what it may do and what it lets others do.
struct SOpenHandle {
  unsigned id;
  os::FileAccess access;
  os::FileShareMode share;
};

// A file's content and the handles open on it; a removed file lives on while handles hold it.
struct SFileData {
  std::vector<std::uint8_t> bytes;
  std::vector<SOpenHandle> opens;
};

// Whether a new handle may open a file beside the handles already open on it.
bool SharesWith(const std::vector<SOpenHandle>& opens, os::FileAccess access, os::FileShareMode share);

// An in-memory tree of folders and files with Windows' open, share and copy semantics, paths separated
// by '/', names compared without regard to A-Z case. Thread-safe. Failures can be injected per path.
class CMemoryFileSystem {
 public:
  static constexpr char16_t kSeparator = u'/';

  CMemoryFileSystem();

  std::unique_ptr<os::File> OpenFile(std::u16string_view path, os::FileAccess access, os::FileShareMode share,
                                     os::FileDisposition disposition, os::Status* status);
  os::Status CopyFileNoOverwrite(std::u16string_view from, std::u16string_view to);
  // Moves `from` over `to` at once; both must be removable (see RemoveFile) and `to` writable.
  os::Status ReplaceFile(std::u16string_view from, std::u16string_view to);
  os::Status CreateFolder(std::u16string_view path);
  bool FolderExists(std::u16string_view path) const;
  os::Status RemoveFolder(std::u16string_view path);
  std::u16string CurrentFolder() const;
  os::Status SetCurrentFolder(std::u16string_view path);

  // Test side. PutFolder and PutFile create the folders on the way; PutFile replaces any content.
  void PutFolder(std::u16string_view path);
  void PutFile(std::u16string_view path, std::vector<std::uint8_t> bytes);
  bool FileExists(std::u16string_view path) const;
  std::optional<std::vector<std::uint8_t>> FileBytes(std::u16string_view path) const;
  // Removes a file; kSharingViolation unless every open handle shares kDelete.
  os::Status RemoveFile(std::u16string_view path);
  std::size_t OpenHandleCount(std::u16string_view path) const;

  // Opening the path with any of this access fails with kAccessDenied (kWrite: a read-only file).
  void DenyAccess(std::u16string_view path, os::FileAccess access);
  // Creating a file at the path fails with kAccessDenied.
  void FailFileCreation(std::u16string_view path);
  // Writes that would make the file longer than `size` bytes write up to it and fail with kDiskFull.
  void SetDiskFullAt(std::u16string_view path, std::uint64_t size);
  // Reads that would go past `offset` read up to it and fail with kAccessDenied (a device error).
  void FailReadAt(std::u16string_view path, std::uint64_t offset);
  void FailFolderCreation(std::u16string_view path);
  // The folder exists but cannot be made the current folder.
  void FailEnteringFolder(std::u16string_view path);

 private:
  friend class CMemoryFile;

  struct SNode {
    bool bFolder = false;
    std::u16string strPath;  // as it was spelled when created
    std::shared_ptr<SFileData> spData;
  };
  struct SResolved {
    std::u16string strKey;  // absolute, folded; "" is the root
    std::u16string strParentKey;
    std::u16string strPath;  // absolute, as spelled
  };

  std::optional<SResolved> Resolve(std::u16string_view path) const;
  bool IsFolderKey(const std::u16string& key) const;
  const SNode* Find(const std::u16string& key) const;
  void PutFolderLocked(const SResolved& resolved);
  std::optional<std::uint64_t> DiskLimit(const std::u16string& key) const;
  std::optional<std::uint64_t> ReadLimit(const std::u16string& key) const;
  bool Removable(const SNode& node) const;
  void CloseHandle(SFileData& data, unsigned id);

  mutable std::mutex m_mutex;
  std::map<std::u16string, SNode> m_mapNodes;
  std::u16string m_strCurrentFolder;
  unsigned m_dwNextHandle = 1;
  std::map<std::u16string, unsigned> m_mapDeniedAccess;  // bit 0 read, bit 1 write
  std::set<std::u16string> m_setUncreatableFiles;
  std::map<std::u16string, std::uint64_t> m_mapDiskLimits;
  std::map<std::u16string, std::uint64_t> m_mapReadLimits;
  std::set<std::u16string> m_setUncreatableFolders;
  std::set<std::u16string> m_setUnenterableFolders;
};

}  // namespace solvane::sim

#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "os/os.h"
#include "sim/os/file.h"
#include "sim/os/registry.h"

namespace solvane::sim {

struct SShellCall {
  std::u16string file;
  std::u16string parameters;
};

// The OS port in memory: a file system and registry of its own, the module's path, the current and the
// roaming folders, and a log of shell opens. Everything can be set, inspected and made to fail by tests.
class CMemoryOs final : public os::Os {
 public:
  // What a shell open gives unless told otherwise (any value above 32 is a success).
  static constexpr int kShellSuccess = 42;

  // Starts with the module "/Program Files/Tessaly Software/velcor.dll" in place, the roaming folder
  // "/Users/user/AppData/Roaming" (created on first request) and "/" as current folder.
  CMemoryOs();

  char16_t Separator() const override;
  std::unique_ptr<os::File> OpenFile(std::u16string_view path, os::FileAccess access, os::FileShareMode share,
                                     os::FileDisposition disposition, os::Status* status = nullptr) override;
  os::Status CopyFileNoOverwrite(std::u16string_view from, std::u16string_view to) override;
  os::Status RemoveFile(std::u16string_view path) override;
  os::Status ReplaceFile(std::u16string_view from, std::u16string_view to) override;
  os::Status CreateFolder(std::u16string_view path) override;
  bool FolderExists(std::u16string_view path) const override;
  os::Status RemoveFolder(std::u16string_view path) override;
  std::u16string CurrentFolder() const override;
  os::Status SetCurrentFolder(std::u16string_view path) override;
  std::u16string ModuleFilePath() const override;
  std::u16string RoamingAppDataFolder() override;
  std::unique_ptr<os::RegistryKey> CreateRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                     os::Status* status = nullptr) override;
  std::unique_ptr<os::RegistryKey> OpenRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                   os::Status* status = nullptr) override;
  os::Status DeleteRegistryTree(os::RegistryRoot root, std::u16string_view path) override;
  int ShellOpen(std::u16string_view file, std::u16string_view parameters) override;

  CMemoryFileSystem& Files() { return m_files; }
  CMemoryRegistry& Registry() { return m_registry; }
  void SetModuleFilePath(std::u16string path);
  // An empty text stands for a shell that cannot report the folder.
  void SetRoamingAppDataFolder(std::u16string folder);
  // What opening `file` gives from now on (A-Z case ignored).
  void SetShellResult(std::u16string_view file, int result);
  std::vector<SShellCall> ShellCalls() const;

 private:
  CMemoryFileSystem m_files;
  CMemoryRegistry m_registry;
  mutable std::mutex m_mutex;
  std::u16string m_strModuleFilePath;
  std::u16string m_strRoamingFolder;
  std::map<std::u16string, int> m_mapShellResults;
  std::vector<SShellCall> m_arrShellCalls;
};

}  // namespace solvane::sim

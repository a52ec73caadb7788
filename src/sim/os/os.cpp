/*
 * Stands in for the operating system in memory by handing file calls to a simulated file system
 * and registry calls to a simulated registry. The module path, the roaming folder and the shell
 * calls are kept here under a mutex of their own. Tests set paths and shell results through the
 * setters and read back the recorded calls.
 */
#include "sim/os/os.h"

#include "text/fold.h"

namespace solvane::sim {

// Also puts an empty module file in the tree, which creates the folders above it, so the default
// module path leads to an existing file.
CMemoryOs::CMemoryOs()
    : m_strModuleFilePath(u"/Program Files/Tessaly Software/velcor.dll"),
      m_strRoamingFolder(u"/Users/user/AppData/Roaming") {
  m_files.PutFile(m_strModuleFilePath, {});
}

char16_t CMemoryOs::Separator() const { return CMemoryFileSystem::kSeparator; }

std::unique_ptr<os::File> CMemoryOs::OpenFile(std::u16string_view path, os::FileAccess access,
                                             os::FileShareMode share, os::FileDisposition disposition,
                                             os::Status* status) {
  return m_files.OpenFile(path, access, share, disposition, status);
}

os::Status CMemoryOs::CopyFileNoOverwrite(std::u16string_view from, std::u16string_view to) {
  return m_files.CopyFileNoOverwrite(from, to);
}

os::Status CMemoryOs::RemoveFile(std::u16string_view path) { return m_files.RemoveFile(path); }

os::Status CMemoryOs::ReplaceFile(std::u16string_view from, std::u16string_view to) {
  return m_files.ReplaceFile(from, to);
}

os::Status CMemoryOs::CreateFolder(std::u16string_view path) { return m_files.CreateFolder(path); }

bool CMemoryOs::FolderExists(std::u16string_view path) const { return m_files.FolderExists(path); }

os::Status CMemoryOs::RemoveFolder(std::u16string_view path) { return m_files.RemoveFolder(path); }

std::u16string CMemoryOs::CurrentFolder() const { return m_files.CurrentFolder(); }

os::Status CMemoryOs::SetCurrentFolder(std::u16string_view path) { return m_files.SetCurrentFolder(path); }

std::u16string CMemoryOs::ModuleFilePath() const {
  std::lock_guard lock(m_mutex);
  return m_strModuleFilePath;
}

std::u16string CMemoryOs::RoamingAppDataFolder() {
  std::u16string strFolder;
  {
    // Copied in a scope of its own, so this mutex is released before the file system takes its
    // lock.
    std::lock_guard lock(m_mutex);
    strFolder = m_strRoamingFolder;
  }
  // An empty setting is returned as it is and creates no folder.
  if (!strFolder.empty()) {
    m_files.PutFolder(strFolder);  // the shell creates the folder when it is missing
  }
  return strFolder;
}

std::unique_ptr<os::RegistryKey> CMemoryOs::CreateRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                             os::Status* status) {
  return m_registry.CreateKey(root, path, status);
}

std::unique_ptr<os::RegistryKey> CMemoryOs::OpenRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                           os::Status* status) {
  return m_registry.OpenKey(root, path, status);
}

os::Status CMemoryOs::DeleteRegistryTree(os::RegistryRoot root, std::u16string_view path) {
  return m_registry.DeleteTree(root, path);
}

// Starts nothing: it records the call, including one set to fail, and returns the result set for
// the file or kShellSuccess. The parameters do not affect the result.
int CMemoryOs::ShellOpen(std::u16string_view file, std::u16string_view parameters) {
  std::lock_guard lock(m_mutex);
  m_arrShellCalls.push_back(SShellCall{std::u16string(file), std::u16string(parameters)});
  const auto it = m_mapShellResults.find(text::FoldLowerAZ(file));
  return it == m_mapShellResults.end() ? kShellSuccess : it->second;
}

// Changes the reported path only; no file is created there, so a test that needs one has to add
// it.
void CMemoryOs::SetModuleFilePath(std::u16string path) {
  std::lock_guard lock(m_mutex);
  m_strModuleFilePath = std::move(path);
}

void CMemoryOs::SetRoamingAppDataFolder(std::u16string folder) {
  std::lock_guard lock(m_mutex);
  m_strRoamingFolder = std::move(folder);
}

void CMemoryOs::SetShellResult(std::u16string_view file, int result) {
  std::lock_guard lock(m_mutex);
  // Folded as in ShellOpen, so A-Z case does not matter; a second result for the same file
  // replaces the first.
  m_mapShellResults[text::FoldLowerAZ(file)] = result;
}

// Returns a copy in call order, which later calls do not change.
std::vector<SShellCall> CMemoryOs::ShellCalls() const {
  std::lock_guard lock(m_mutex);
  return m_arrShellCalls;
}

}  // namespace solvane::sim

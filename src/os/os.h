#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "os/file.h"
#include "os/registry.h"
#include "os/status.h"

namespace solvane::os {

// The operating-system port: files and folders with Windows' semantics, the module's path, the current
// and the roaming application-data folders, the registry and the shell. Safe to call from any thread.
class Os {
 public:
  virtual ~Os();

  // The path separator: '\\' on Windows, '/' in the simulation. Folder texts end with it.
  virtual char16_t Separator() const = 0;

  // Nothing on failure; `status`, when given, receives the outcome.
  virtual std::unique_ptr<File> OpenFile(std::u16string_view path, FileAccess access, FileShareMode share,
                                         FileDisposition disposition, Status* status = nullptr) = 0;
  // kAlreadyExists, and nothing copied, when `to` exists.
  virtual Status CopyFileNoOverwrite(std::u16string_view from, std::u16string_view to) = 0;
  // Removes a file; kSharingViolation while an open handle on it does not share kDelete.
  virtual Status RemoveFile(std::u16string_view path) = 0;
  // Puts the file `from` in the place of `to` in one step, so `to` is always either the old file or
  // the whole new one; `to` need not exist. Both must be removable as for RemoveFile.
  virtual Status ReplaceFile(std::u16string_view from, std::u16string_view to) = 0;

  // Creates one folder level (its parent must exist).
  virtual Status CreateFolder(std::u16string_view path) = 0;
  virtual bool FolderExists(std::u16string_view path) const = 0;
  // Removes an empty folder.
  virtual Status RemoveFolder(std::u16string_view path) = 0;

  // The process's current folder, as the system reports it (no separator at the end but for a root).
  virtual std::u16string CurrentFolder() const = 0;
  virtual Status SetCurrentFolder(std::u16string_view path) = 0;
  // Full path of the module file "velcor.dll" in this process, or of the host's program when no module of
  // that name is loaded.
  virtual std::u16string ModuleFilePath() const = 0;
  // The user's roaming application-data folder, created when missing, as the shell reports it (with or
  // without a separator at the end); empty when the shell cannot report it.
  virtual std::u16string RoamingAppDataFolder() = 0;

  // Creates the key and any missing key above it; nothing on failure.
  virtual std::unique_ptr<RegistryKey> CreateRegistryKey(RegistryRoot root, std::u16string_view path,
                                                         Status* status = nullptr) = 0;
  virtual std::unique_ptr<RegistryKey> OpenRegistryKey(RegistryRoot root, std::u16string_view path,
                                                       Status* status = nullptr) = 0;
  // Removes the key with every key and value below it.
  virtual Status DeleteRegistryTree(RegistryRoot root, std::u16string_view path) = 0;

  // Asks the shell to "open" a document, address or program with parameters, shown normally. Returns the
  // shell's result value: above 32 on success, otherwise its error code.
  virtual int ShellOpen(std::u16string_view file, std::u16string_view parameters) = 0;
};

}  // namespace solvane::os

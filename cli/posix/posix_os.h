#pragma once

#include <string>

#include "os/os.h"

namespace solvane::cli {

// The OS port on a POSIX system, for the terminal front end. Paths are UTF-8 on disk and '/' separates
// folders. POSIX has no share modes, so every open is granted as if all sharing were allowed; the
// front end's files (options, reports, address files) are its own. There is no registry (every key is
// missing) and no shell to open documents with. The roaming application-data folder is the configuration
// folder ($XDG_CONFIG_HOME, else ~/.config).
class CPosixOs final : public os::Os {
 public:
  char16_t Separator() const override { return u'/'; }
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
};

// The status for an errno value.
os::Status StatusOfErrno(int error);

}  // namespace solvane::cli

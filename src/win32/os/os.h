/*
 * Declares the Win32 answers to the OS port; the class adds no fields, so calls share nothing
 * through it. Files and registry keys come back as owning pointers, null on failure, with the
 * reason in the optional status.
 */
#pragma once

#include "os/os.h"

namespace solvane::win32 {

// The OS port on Win32: CreateFileW and its kin for files and folders, the shell's folders and "open",
// the module's path and the registry.
class CWindowsOs final : public os::Os {
 public:
  char16_t Separator() const override;
  // Emptying an existing file without write access gives kInvalidArgument before the file is
  // touched.
  std::unique_ptr<os::File> OpenFile(std::u16string_view path, os::FileAccess access, os::FileShareMode share,
                                     os::FileDisposition disposition, os::Status* status = nullptr) override;
  os::Status CopyFileNoOverwrite(std::u16string_view from, std::u16string_view to) override;
  os::Status RemoveFile(std::u16string_view path) override;
  os::Status ReplaceFile(std::u16string_view from, std::u16string_view to) override;
  os::Status CreateFolder(std::u16string_view path) override;
  bool FolderExists(std::u16string_view path) const override;
  os::Status RemoveFolder(std::u16string_view path) override;
  // Empty text means failure.
  std::u16string CurrentFolder() const override;
  os::Status SetCurrentFolder(std::u16string_view path) override;
  std::u16string ModuleFilePath() const override;
  // Has the shell create the folder if it is missing, so this call can change the disk; empty text
  // means failure.
  std::u16string RoamingAppDataFolder() override;
  std::unique_ptr<os::RegistryKey> CreateRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                     os::Status* status = nullptr) override;
  std::unique_ptr<os::RegistryKey> OpenRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                   os::Status* status = nullptr) override;
  os::Status DeleteRegistryTree(os::RegistryRoot root, std::u16string_view path) override;
  // Returns ShellExecuteW's number, where a value above 32 means success.
  int ShellOpen(std::u16string_view file, std::u16string_view parameters) override;
};

}  // namespace solvane::win32

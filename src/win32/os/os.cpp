#include "win32/os/os.h"

#include "win32/windows_api.h"

#include <shellapi.h>
#include <shlobj.h>

#include "text/wide.h"
#include "win32/os/file.h"
#include "win32/os/registry.h"
#include "win32/os/status.h"

namespace solvane::win32 {

namespace {

constexpr wchar_t kModuleName[] = L"velcor.dll";

os::Status Outcome(BOOL bOk) { return bOk ? os::Status::kOk : LastErrorStatus(); }

DWORD DesiredAccess(os::FileAccess access) {
  DWORD dwAccess = 0;
  if (os::Reads(access)) dwAccess |= GENERIC_READ;
  if (os::Writes(access)) dwAccess |= GENERIC_WRITE;
  return dwAccess;
}

DWORD ShareMode(os::FileShareMode share) {
  DWORD dwShare = 0;
  if (share & os::FileShare::kRead) dwShare |= FILE_SHARE_READ;
  if (share & os::FileShare::kWrite) dwShare |= FILE_SHARE_WRITE;
  if (share & os::FileShare::kDelete) dwShare |= FILE_SHARE_DELETE;
  return dwShare;
}

DWORD CreationDisposition(os::FileDisposition disposition) {
  switch (disposition) {
    case os::FileDisposition::kCreateAlways:
      return CREATE_ALWAYS;
    case os::FileDisposition::kCreateNew:
      return CREATE_NEW;
    case os::FileDisposition::kOpenExisting:
      return OPEN_EXISTING;
    case os::FileDisposition::kOpenAlways:
      return OPEN_ALWAYS;
    case os::FileDisposition::kTruncateExisting:
      break;
  }
  return TRUNCATE_EXISTING;
}

// Text that a Win32 function writes into a buffer it is given, asking again with a larger buffer while
// `fill` reports that the text did not fit. `fill` takes the buffer and its size in units and returns
// the units written, or 0 on failure; a result of the whole size means the text was cut.
template <typename Fill>
std::u16string GrowingText(Fill fill) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD dwUnits = fill(buffer.data(), static_cast<DWORD>(buffer.size()));
    if (dwUnits == 0) return {};
    if (dwUnits < buffer.size()) return text::NarrowUnits(std::wstring_view(buffer.data(), dwUnits));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

char16_t CWindowsOs::Separator() const { return u'\\'; }

std::unique_ptr<os::File> CWindowsOs::OpenFile(std::u16string_view path, os::FileAccess access, os::FileShareMode share,
                                       os::FileDisposition disposition, os::Status* status) {
  // CreateFileW's rule that emptying needs write access is not kept by every system (Wine empties the
  // file anyway), so the port's rule is kept here.
  if (disposition == os::FileDisposition::kTruncateExisting && !os::Writes(access)) {
    if (status) *status = os::Status::kInvalidArgument;
    return nullptr;
  }
  UniqueFileHandle hFile(::CreateFileW(text::WidenUnits(path).c_str(), DesiredAccess(access), ShareMode(share),
                                       nullptr, CreationDisposition(disposition), FILE_ATTRIBUTE_NORMAL, nullptr));
  const os::Status result = hFile ? os::Status::kOk : LastErrorStatus();
  if (status) *status = result;
  if (!hFile) return nullptr;
  return std::make_unique<CWindowsFile>(std::move(hFile));
}

os::Status CWindowsOs::CopyFileNoOverwrite(std::u16string_view from, std::u16string_view to) {
  return Outcome(::CopyFileW(text::WidenUnits(from).c_str(), text::WidenUnits(to).c_str(), TRUE));
}

os::Status CWindowsOs::RemoveFile(std::u16string_view path) {
  return Outcome(::DeleteFileW(text::WidenUnits(path).c_str()));
}

os::Status CWindowsOs::ReplaceFile(std::u16string_view from, std::u16string_view to) {
  // A rename within one volume: readers of `to` see the old file or the new one, never a mixture.
  return Outcome(::MoveFileExW(text::WidenUnits(from).c_str(), text::WidenUnits(to).c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

os::Status CWindowsOs::CreateFolder(std::u16string_view path) {
  return Outcome(::CreateDirectoryW(text::WidenUnits(path).c_str(), nullptr));
}

bool CWindowsOs::FolderExists(std::u16string_view path) const {
  const DWORD dwAttributes = ::GetFileAttributesW(text::WidenUnits(path).c_str());
  return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

os::Status CWindowsOs::RemoveFolder(std::u16string_view path) {
  return Outcome(::RemoveDirectoryW(text::WidenUnits(path).c_str()));
}

std::u16string CWindowsOs::CurrentFolder() const {
  // GetCurrentDirectoryW answers the size it needs (with the zero) when the buffer is too small.
  return GrowingText([](wchar_t* pBuffer, DWORD dwSize) {
    const DWORD dwUnits = ::GetCurrentDirectoryW(dwSize, pBuffer);
    return dwUnits < dwSize ? dwUnits : dwSize;
  });
}

os::Status CWindowsOs::SetCurrentFolder(std::u16string_view path) {
  return Outcome(::SetCurrentDirectoryW(text::WidenUnits(path).c_str()));
}

std::u16string CWindowsOs::ModuleFilePath() const {
  // Without a module of that name the null handle names the process's program.
  const HMODULE hModule = ::GetModuleHandleW(kModuleName);
  return GrowingText([hModule](wchar_t* pBuffer, DWORD dwSize) {
    // A cut path fills the whole buffer (and some versions of Windows leave out the zero).
    return ::GetModuleFileNameW(hModule, pBuffer, dwSize);
  });
}

std::u16string CWindowsOs::RoamingAppDataFolder() {
  wchar_t szFolder[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT,
                                szFolder))) {
    return {};
  }
  return text::NarrowUnits(szFolder);
}

std::unique_ptr<os::RegistryKey> CWindowsOs::CreateRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                       os::Status* status) {
  return win32::CreateRegistryKey(root, path, status);
}

std::unique_ptr<os::RegistryKey> CWindowsOs::OpenRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                     os::Status* status) {
  return win32::OpenRegistryKey(root, path, status);
}

os::Status CWindowsOs::DeleteRegistryTree(os::RegistryRoot root, std::u16string_view path) {
  return win32::DeleteRegistryTree(root, path);
}

int CWindowsOs::ShellOpen(std::u16string_view file, std::u16string_view parameters) {
  const std::wstring strParameters = text::WidenUnits(parameters);
  const HINSTANCE hResult = ::ShellExecuteW(nullptr, L"open", text::WidenUnits(file).c_str(),
                                            strParameters.empty() ? nullptr : strParameters.c_str(), nullptr,
                                            SW_SHOWNORMAL);
  // The result is a number dressed as a handle for old programs' sake.
  return static_cast<int>(reinterpret_cast<INT_PTR>(hResult));
}

}  // namespace solvane::win32

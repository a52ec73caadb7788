/*
 * Registers and removes the add-in's type library in the registry: registration loads it from the
 * module file, while removal identifies it by GUID, version, locale and platform.
 */
#include "win32/server/type_library.h"

#include "addin/registration_records.h"
#include "text/wide.h"
#include "win32/com_ptr.h"
#include "win32/host/guid.h"
#include "win32/unique.h"

namespace solvane::win32 {

namespace {

constexpr WORD kMajorVersion = 1;
constexpr WORD kMinorVersion = 0;

// The registry key of the library, "TypeLib\{...}".
std::wstring LibraryKey() {
  wchar_t szLibrary[64] = {};
  ::StringFromGUID2(ToGuid(kLIBID_VantrelLib), szLibrary, 64);
  return std::wstring(L"TypeLib\\") + szLibrary;
}

}  // namespace

HRESULT RegisterTypeLibrary(const std::u16string& modulePath) {
  std::wstring strPath = text::WidenUnits(modulePath);
  ComPtr<ITypeLib> spLibrary;
  // REGKIND_NONE loads without registering, since the registration below also passes the help
  // folder.
  HRESULT hr = ::LoadTypeLibEx(strPath.c_str(), REGKIND_NONE, spLibrary.Put());
  if (FAILED(hr)) return hr;
  // C:\A\b.dll gives C:\A\; without a backslash npos + 1 wraps to 0, so the folder is empty and
  // null is passed.
  std::wstring strFolder = strPath.substr(0, strPath.find_last_of(L'\\') + 1);
  return ::RegisterTypeLib(spLibrary.Get(), strPath.data(), strFolder.empty() ? nullptr : strFolder.data());
}

HRESULT UnregisterTypeLibrary() {
  UniqueHkey hKey;
  if (::RegOpenKeyExW(HKEY_CLASSES_ROOT, LibraryKey().c_str(), 0, KEY_READ, hKey.Put()) != ERROR_SUCCESS) return S_OK;
  // The key was opened only to see whether it exists, and is closed before its removal.
  hKey.Reset();
  return ::UnRegisterTypeLib(ToGuid(kLIBID_VantrelLib), kMajorVersion, kMinorVersion, LOCALE_NEUTRAL,
                             sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
}

}  // namespace solvane::win32

/*
 * Creates, opens and deletes registry keys and reads and writes their values, turning each LSTATUS
 * into an os::Status. An opened handle moves into a CWindowsRegistryKey, which uses it for all its
 * calls. Its setters meet in SetValue and its readers in QueryValue, which settles the size while
 * the readers check the type. Both name lists first ask for the longest name and then share
 * EnumerateNames.
 */
#include "win32/os/registry.h"

#include <cstring>

#include "text/wide.h"
#include "win32/os/status.h"

namespace solvane::win32 {

namespace {

// Registry functions return their error instead of setting the last error, so the code is passed
// in here and LastErrorStatus would not do.
os::Status Report(LSTATUS error, os::Status* status) {
  const os::Status result = StatusFromError(static_cast<DWORD>(error));
  if (status) *status = result;
  return result;
}

// Subkey or value names, read by index until the enumeration ends; `enumerate` reads the name at an
// index into a buffer of `units` code units and sets `units` to the name's length.
template <typename Enumerate>
os::Status EnumerateNames(DWORD maxUnits, std::vector<std::u16string>& names, Enumerate enumerate) {
  // Old contents go first; if the enumeration fails later, the names read up to then stay in the
  // list.
  names.clear();
  // The longest length leaves out the terminating zero, so a longest name of 8 units needs a
  // buffer of 9.
  std::wstring buffer(maxUnits + 1, L'\0');
  for (DWORD dwIndex = 0;; ++dwIndex) {
    // Set again on each round because the call overwrites it: after a name of 3 units, the next
    // call would otherwise be told that the buffer holds only 3.
    auto dwUnits = static_cast<DWORD>(buffer.size());
    const LSTATUS error = enumerate(dwIndex, buffer.data(), dwUnits);
    if (error == ERROR_NO_MORE_ITEMS) return os::Status::kOk;
    if (error != ERROR_SUCCESS) return StatusFromError(static_cast<DWORD>(error));
    names.push_back(text::NarrowUnits(std::wstring_view(buffer.data(), dwUnits)));
  }
}

}  // namespace

// These are predefined handles that need no closing, so they are returned bare and not in a
// UniqueHkey.
HKEY RootKey(os::RegistryRoot root) {
  switch (root) {
    case os::RegistryRoot::kClassesRoot:
      return HKEY_CLASSES_ROOT;
    case os::RegistryRoot::kCurrentUser:
      return HKEY_CURRENT_USER;
    case os::RegistryRoot::kLocalMachine:
      break;
  }
  return HKEY_LOCAL_MACHINE;
}

std::unique_ptr<os::RegistryKey> CreateRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                   os::Status* status) {
  UniqueHkey hKey;
  // Opens the key if it exists, otherwise creates it with any missing parents. Unlike
  // OpenRegistryKey, it does not fall back to read access.
  const LSTATUS error = ::RegCreateKeyExW(RootKey(root), text::WidenUnits(path).c_str(), 0, nullptr,
                                          REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, hKey.Put(), nullptr);
  if (!os::IsOk(Report(error, status))) return nullptr;
  return std::make_unique<CWindowsRegistryKey>(std::move(hKey));
}

std::unique_ptr<os::RegistryKey> OpenRegistryKey(os::RegistryRoot root, std::u16string_view path,
                                                 os::Status* status) {
  const std::wstring strPath = text::WidenUnits(path);
  UniqueHkey hKey;
  LSTATUS error = ::RegOpenKeyExW(RootKey(root), strPath.c_str(), 0, KEY_READ | KEY_WRITE, hKey.Put());
  // Only a refusal leads to the second try; a missing key is reported at once. A key opened this
  // way can be read, but its setters fail with kAccessDenied.
  if (error == ERROR_ACCESS_DENIED) {
    error = ::RegOpenKeyExW(RootKey(root), strPath.c_str(), 0, KEY_READ, hKey.Put());
  }
  if (!os::IsOk(Report(error, status))) return nullptr;
  return std::make_unique<CWindowsRegistryKey>(std::move(hKey));
}

os::Status DeleteRegistryTree(os::RegistryRoot root, std::u16string_view path) {
  // With no subkey named, RegDeleteTreeW would empty the root itself.
  if (path.empty()) return os::Status::kAccessDenied;
  // Removes the named key together with its values and everything below it.
  return Report(::RegDeleteTreeW(RootKey(root), text::WidenUnits(path).c_str()), nullptr);
}

CWindowsRegistryKey::CWindowsRegistryKey(UniqueHkey key) : m_hKey(std::move(key)) {}

// The size is in bytes, not in code units, and must match what the type calls for.
os::Status CWindowsRegistryKey::SetValue(std::u16string_view name, DWORD type, const void* data, DWORD size) {
  return Report(::RegSetValueExW(m_hKey.Get(), text::WidenUnits(name).c_str(), 0, type,
                                 static_cast<const BYTE*>(data), size),
                nullptr);
}

// A value of 3 units is stored as (3 + 1) * 2 = 8 bytes.
os::Status CWindowsRegistryKey::SetString(std::u16string_view name, std::u16string_view value) {
  const std::wstring strValue = text::WidenUnits(value);
  // REG_SZ data holds its terminating zero.
  return SetValue(name, REG_SZ, strValue.c_str(), static_cast<DWORD>((strValue.size() + 1) * sizeof(wchar_t)));
}

os::Status CWindowsRegistryKey::SetNumber(std::u16string_view name, std::uint32_t value) {
  const DWORD dwValue = value;
  return SetValue(name, REG_DWORD, &dwValue, sizeof dwValue);
}

// Callers pass `bytes` empty, so the first round only asks for the size. For a 10-byte value,
// round one sets dwSize to 10 and round two reads it. Had the value grown to 14 bytes in between,
// round two would get ERROR_MORE_DATA with 14, and round three would read it.
os::Status CWindowsRegistryKey::QueryValue(std::u16string_view name, DWORD& type, std::vector<BYTE>& bytes) const {
  const std::wstring strName = text::WidenUnits(name);
  // The value may grow between the size query and the read; ask again until it fits.
  for (;;) {
    auto dwSize = static_cast<DWORD>(bytes.size());
    const LSTATUS error = ::RegQueryValueExW(m_hKey.Get(), strName.c_str(), nullptr, &type,
                                             bytes.empty() ? nullptr : bytes.data(), &dwSize);
    // Success with an empty buffer answers only the size query; nothing has been read yet.
    if (error == ERROR_SUCCESS && !bytes.empty()) {
      // Drops the tail if the value shrank after its size was asked.
      bytes.resize(dwSize);
      return os::Status::kOk;
    }
    if (error != ERROR_SUCCESS && error != ERROR_MORE_DATA) return StatusFromError(static_cast<DWORD>(error));
    // A value without data ends here; resizing to zero would keep the buffer empty and repeat the
    // size query without end.
    if (dwSize == 0) {
      bytes.clear();
      return os::Status::kOk;
    }
    bytes.resize(dwSize);
  }
}

os::Status CWindowsRegistryKey::ReadString(std::u16string_view name, std::u16string& value) const {
  DWORD dwType = REG_NONE;
  std::vector<BYTE> bytes;
  const os::Status status = QueryValue(name, dwType, bytes);
  if (!os::IsOk(status)) return status;
  // REG_EXPAND_SZ text is returned as stored, with its environment variable references not
  // expanded.
  if (dwType != REG_SZ && dwType != REG_EXPAND_SZ) return os::Status::kWrongType;
  // The division drops an odd last byte: 7 bytes give 3 units.
  std::wstring strValue(bytes.size() / sizeof(wchar_t), L'\0');
  std::memcpy(strValue.data(), bytes.data(), strValue.size() * sizeof(wchar_t));
  // Stored data may or may not end with its terminating zero.
  while (!strValue.empty() && strValue.back() == L'\0') strValue.pop_back();
  value = text::NarrowUnits(strValue);
  return os::Status::kOk;
}

os::Status CWindowsRegistryKey::ReadNumber(std::u16string_view name, std::uint32_t& value) const {
  DWORD dwType = REG_NONE;
  std::vector<BYTE> bytes;
  const os::Status status = QueryValue(name, dwType, bytes);
  if (!os::IsOk(status)) return status;
  // The type is only a label and does not bind the size of the stored data, so the size is checked
  // before the copy.
  if (dwType != REG_DWORD || bytes.size() != sizeof(DWORD)) return os::Status::kWrongType;
  DWORD dwValue = 0;
  std::memcpy(&dwValue, bytes.data(), sizeof dwValue);
  value = dwValue;
  return os::Status::kOk;
}

os::Status CWindowsRegistryKey::SubkeyNames(std::vector<std::u16string>& names) const {
  DWORD dwMaxUnits = 0;
  // Asks only for the length of the longest subkey name, in units.
  const LSTATUS error = ::RegQueryInfoKeyW(m_hKey.Get(), nullptr, nullptr, nullptr, nullptr, &dwMaxUnits, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
  if (error != ERROR_SUCCESS) return StatusFromError(static_cast<DWORD>(error));
  return EnumerateNames(dwMaxUnits, names, [&](DWORD dwIndex, wchar_t* pName, DWORD& dwUnits) {
    return ::RegEnumKeyExW(m_hKey.Get(), dwIndex, pName, &dwUnits, nullptr, nullptr, nullptr, nullptr);
  });
}

// Works as SubkeyNames does, but with the longest value name. A key's default value, when set,
// appears as an empty name. The values' data is not fetched.
os::Status CWindowsRegistryKey::ValueNames(std::vector<std::u16string>& names) const {
  DWORD dwMaxUnits = 0;
  const LSTATUS error = ::RegQueryInfoKeyW(m_hKey.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                           nullptr, &dwMaxUnits, nullptr, nullptr, nullptr);
  if (error != ERROR_SUCCESS) return StatusFromError(static_cast<DWORD>(error));
  return EnumerateNames(dwMaxUnits, names, [&](DWORD dwIndex, wchar_t* pName, DWORD& dwUnits) {
    return ::RegEnumValueW(m_hKey.Get(), dwIndex, pName, &dwUnits, nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace solvane::win32

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "win32/windows_api.h"

namespace solvane::win32::testing {

// A fresh folder below the user's temporary folder, removed with all it holds when this object goes.
class TempFolder {
 public:
  TempFolder() {
    wchar_t szTemp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH + 1, szTemp);
    static unsigned s_nCount = 0;
    m_path = std::filesystem::path(szTemp) /
             (L"solvane-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++s_nCount));
    std::filesystem::create_directories(m_path);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }

  // The folder text with its final backslash, as the product's folders are.
  std::u16string Folder() const { return m_path.u16string() + u'\\'; }
  std::u16string Path(std::u16string_view name) const { return Folder() + std::u16string(name); }

 private:
  std::filesystem::path m_path;
};

}  // namespace solvane::win32::testing

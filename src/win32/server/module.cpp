/*
 * Gives the add-in its single module object, the path of its file and a user-interface adapter
 * made on first request.
 */
#include "win32/server/module.h"

#include "text/wide.h"

namespace solvane::win32 {

CVantrelModule& CVantrelModule::Get() {
  static CVantrelModule s_module;
  return s_module;
}

std::u16string CVantrelModule::FilePath() const {
  std::wstring strPath(MAX_PATH, L'\0');
  for (;;) {
    const DWORD dwUnits = ::GetModuleFileNameW(m_hInstance, strPath.data(), static_cast<DWORD>(strPath.size()));
    if (dwUnits == 0) return {};
    // A return equal to the buffer size means truncation, so a path filling 260 units is retried
    // with 520.
    if (dwUnits < strPath.size()) return text::NarrowUnits(std::wstring_view(strPath.data(), dwUnits));
    strPath.resize(strPath.size() * 2);
  }
}

CWindowsUi& CVantrelModule::UiPort() {
  if (!m_pUi) m_pUi = std::make_unique<CWindowsUi>(m_hInstance);
  return *m_pUi;
}

}  // namespace solvane::win32

/*
 * Copies text between code-unit strings and BSTRs by explicit length, so zeros inside the text
 * survive in both directions.
 */
#include "win32/host/com_owners.h"

#include "text/wide.h"

namespace solvane::win32 {

UniqueBstr MakeBstr(std::u16string_view text) {
  const std::wstring strText = text::WidenUnits(text);
  // Even a length of 0 allocates a string, so a null result means the allocation failed.
  return UniqueBstr(::SysAllocStringLen(strText.data(), static_cast<UINT>(strText.size())));
}

std::u16string BstrText(BSTR bstr) {
  if (!bstr) return {};
  return text::NarrowUnits(std::wstring_view(bstr, ::SysStringLen(bstr)));
}

}  // namespace solvane::win32

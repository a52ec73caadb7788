#include "win32/ui/file_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include "text/wide.h"

namespace solvane::win32 {

namespace {

DWORD Flags(std::uint32_t options) {
  using ui::FileDialogOption;
  DWORD dwFlags = OFN_EXPLORER;
  if (options & FileDialogOption::kFileMustExist) dwFlags |= OFN_FILEMUSTEXIST;
  if (options & FileDialogOption::kPathMustExist) dwFlags |= OFN_PATHMUSTEXIST;
  if (options & FileDialogOption::kHideReadOnly) dwFlags |= OFN_HIDEREADONLY;
  if (options & FileDialogOption::kOverwritePrompt) dwFlags |= OFN_OVERWRITEPROMPT;
  if (options & FileDialogOption::kCreatePrompt) dwFlags |= OFN_CREATEPROMPT;
  return dwFlags;
}

// The filter as the common dialogs take it: the '|' separators become zeros and the list ends with two.
std::wstring FilterList(std::u16string_view filter) {
  std::wstring strFilter = text::WidenUnits(filter);
  std::replace(strFilter.begin(), strFilter.end(), L'|', L'\0');
  strFilter.push_back(L'\0');  // with the one c_str() adds, the list ends with two
  return strFilter;
}

}  // namespace

std::optional<std::u16string> ChooseFile(FileDialogKind kind, const ui::SFileDialog& dialog, HWND hOwner) {
  if (dialog.maxPathUnits == 0) return std::nullopt;
  // The buffer holds the initial name (cut to fit) and receives the choice.
  std::wstring strFile(dialog.maxPathUnits, L'\0');
  const std::wstring strInitial = text::WidenUnits(dialog.initialName);
  std::copy_n(strInitial.begin(), std::min(strInitial.size(), strFile.size() - 1), strFile.begin());
  const std::wstring strFilter = FilterList(dialog.filter);
  const std::wstring strExtension = text::WidenUnits(dialog.defaultExtension);
  const std::wstring strTitle = text::WidenUnits(dialog.title);

  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = hOwner;
  ofn.lpstrFilter = dialog.filter.empty() ? nullptr : strFilter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = strFile.data();
  ofn.nMaxFile = static_cast<DWORD>(strFile.size());
  ofn.lpstrTitle = strTitle.empty() ? nullptr : strTitle.c_str();
  ofn.lpstrDefExt = strExtension.empty() ? nullptr : strExtension.c_str();
  ofn.Flags = Flags(dialog.options);
  const BOOL bChosen = kind == FileDialogKind::kOpen ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
  if (!bChosen) return std::nullopt;
  return text::NarrowUnits(strFile.c_str());
}

}  // namespace solvane::win32

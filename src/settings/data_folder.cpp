#include "settings/data_folder.h"

#include <cstddef>
#include <vector>

#include "settings/data_files.h"
#include "text/search.h"
#include "text/utf16le.h"
#include "text/whitespace.h"

namespace solvane {
namespace {

constexpr std::u16string_view kBlankLine = u"\r\n\r\n";

// Writes into "appdata.ini" if it is installed: never creates it, and holds it unshared while writing.
// A failed write leaves the file as far as it got; the folders already decided stand.
void WriteAppDataIni(os::Os& os, const SAddinState& state, os::FileDisposition disposition,
                     os::SeekOrigin origin, std::u16string_view text) {
  const std::unique_ptr<os::File> pFile =
      os.OpenFile(state.ModuleFolder + std::u16string(kAppDataIniFileName), os::FileAccess::kWrite,
                  os::FileShare::kNone, disposition);
  if (!pFile || !os::IsOk(pFile->Seek(0, origin))) return;
  const std::vector<std::byte> bytes = text::ToUtf16LeBytes(text);
  std::size_t nWritten = 0;
  pFile->Write(bytes, nWritten);
}

std::u16string WithSeparator(std::u16string folder, char16_t separator) {
  if (!folder.empty() && folder.back() != separator) folder += separator;
  return folder;
}

// Creates the per-user folder chain below the application-data folder, level by level (a level that
// already exists is fine), and returns it with its final separator.
std::u16string BuildDataFolderChain(os::Os& os, const std::u16string& appDataFolder) {
  std::u16string strFolder = appDataFolder;
  for (std::size_t i = 0; i < kDataFolderChain.size(); ++i) {
    if (i > 0) strFolder += os.Separator();
    strFolder += kDataFolderChain[i];
    os.CreateFolder(strFolder);
  }
  return strFolder + os.Separator();
}

std::u16string ModuleFolderOf(std::u16string_view modulePath, char16_t separator) {
  const std::u16string_view path = text::TrimWhiteSpace(modulePath);
  const std::size_t nLast = text::FindLast(path, separator);
  if (nLast == text::kNotFound || nLast == 0) return {};
  return std::u16string(path.substr(0, nLast + 1));
}

}  // namespace

void PrepareDataFolder(SAddinState& state, os::Os& os) {
  const char16_t separator = os.Separator();
  state.AppDataFolder = WithSeparator(os.RoamingAppDataFolder(), separator);
  state.ModuleFolder = ModuleFolderOf(os.ModuleFilePath(), separator);
  state.DataFolder = state.AppDataFolder;
  WriteAppDataIni(os, state, os::FileDisposition::kTruncateExisting, os::SeekOrigin::kBegin,
                  state.DataFolder);

  // Without an application-data folder the chain would hang off whatever the current folder is,
  // and that changes just below; the module folder is the one dependable place left.
  std::u16string strDataFolder = state.ModuleFolder;
  if (!state.AppDataFolder.empty()) {
    const std::u16string strChain = BuildDataFolderChain(os, state.AppDataFolder);
    if (os::IsOk(os.SetCurrentFolder(strChain))) strDataFolder = strChain;
  }
  state.DataFolder = strDataFolder;
  os.SetCurrentFolder(state.ModuleFolder);

  WriteAppDataIni(os, state, os::FileDisposition::kOpenExisting, os::SeekOrigin::kEnd,
                  std::u16string(kBlankLine) + state.DataFolder);
}

void CopyDefaultFiles(const SAddinState& state, os::Os& os) {
  for (const std::u16string_view name : {kNoticeStateFileName, kOptionsFileName}) {
    os.CopyFileNoOverwrite(state.ModuleFolder + std::u16string(name),
                           state.DataFolder + std::u16string(name));
  }
}

}  // namespace solvane

#include "cli/app/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "cli/app/message_input.h"
#include "cli/errors/errors.h"

namespace solvane::cli {

std::filesystem::path DataFolderPath(const std::optional<std::filesystem::path>& given) {
  std::filesystem::path folder;
  if (given) {
    folder = *given;
  } else if (const char* pszConfig = std::getenv("XDG_CONFIG_HOME"); pszConfig && *pszConfig) {
    folder = std::filesystem::path(pszConfig) / "solvane";
  } else if (const char* pszHome = std::getenv("HOME"); pszHome && *pszHome) {
    folder = std::filesystem::path(pszHome) / ".config" / "solvane";
  } else {
    throw CBadInput("neither XDG_CONFIG_HOME nor HOME is set; give the data folder with --data-dir");
  }
  return std::filesystem::absolute(folder);
}

std::u16string DataFolderText(const std::filesystem::path& folder) {
  std::u16string strFolder = PathText(folder);
  if (strFolder.empty() || strFolder.back() != u'/') strFolder += u'/';
  return strFolder;
}

std::u16string MakeDataFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw CBadInput(folder.string() + ": cannot make the data folder: " + error.message());
  return DataFolderText(folder);
}

}  // namespace solvane::cli

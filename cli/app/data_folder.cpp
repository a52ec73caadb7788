#include "cli/app/data_folder.h"

#include <cstdlib>
#include <system_error>

#include "cli/app/message_input.h"
#include "cli/errors/errors.h"

namespace solvane::cli {

std::u16string PrepareDataFolder(const std::optional<std::filesystem::path>& given) {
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
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw CBadInput(folder.string() + ": cannot make the data folder: " + error.message());
  std::u16string strFolder = PathText(std::filesystem::absolute(folder));
  if (strFolder.empty() || strFolder.back() != u'/') strFolder += u'/';
  return strFolder;
}

}  // namespace solvane::cli

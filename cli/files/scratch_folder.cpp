#include "cli/files/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "cli/errors/errors.h"
#include "cli/files/atomic_file.h"

namespace solvane::cli {

CScratchFolder::CScratchFolder() {
  std::string strTemplate = (std::filesystem::temp_directory_path() / "solvane-XXXXXX").string();
  if (!::mkdtemp(strTemplate.data())) throw CStoreError(SystemErrorText("cannot make a folder", strTemplate, errno));
  m_path = strTemplate;
}

CScratchFolder::~CScratchFolder() {
  std::error_code error;
  std::filesystem::remove_all(m_path, error);
}

}  // namespace solvane::cli

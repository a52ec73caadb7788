#include "cli/app/stand_in_file.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "cli/files/atomic_file.h"
#include "text/utf8.h"

namespace solvane::cli {

CStandInFile::CStandInFile(std::u16string_view address) {
  std::string strTemplate = (std::filesystem::temp_directory_path() / "solvane-XXXXXX").string();
  if (!::mkdtemp(strTemplate.data())) throw CStoreError(SystemErrorText("cannot make a folder", strTemplate, errno));
  m_folder = strTemplate;
  m_file = m_folder / "people.txt";
  WriteNewFileAtomically(m_file, text::ToUtf8(address) + "\n");
}

CStandInFile::~CStandInFile() {
  // With an error_code, a removal that fails is ignored instead of throwing out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(m_folder, error);
}

}  // namespace solvane::cli

#pragma once

#include <filesystem>
#include <string_view>

namespace solvane::cli {

// An address file of one address in a folder of its own, removed with it. The send command gathers from
// an address file when a message has no recipients; a data run lets it gather from this one and then
// puts the data file's people in place of what it gathered. Throws CStoreError.
class CStandInFile {
 public:
  explicit CStandInFile(std::u16string_view address);
  ~CStandInFile();
  CStandInFile(const CStandInFile&) = delete;
  CStandInFile& operator=(const CStandInFile&) = delete;

  const std::filesystem::path& Path() const { return m_file; }

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_file;
};

}  // namespace solvane::cli

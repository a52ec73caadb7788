#pragma once

#include <filesystem>

namespace solvane::cli {

// A folder of its own in the system's temporary folder, removed with everything in it when the object
// goes. Throws CStoreError when it cannot be made.
class CScratchFolder {
 public:
  CScratchFolder();
  ~CScratchFolder();
  CScratchFolder(const CScratchFolder&) = delete;
  CScratchFolder& operator=(const CScratchFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace solvane::cli

/*
 * Gives each test a scratch folder that lasts as long as its CTempFolder, with helpers to write,
 * read and list files as raw bytes and sorted names. Paths taken from the folder are of no use
 * once the object is gone.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace solvane::cli::testing {

// A fresh folder under the system's temporary folder, removed with everything in it when the test ends.
class CTempFolder {
 public:
  CTempFolder() {
    std::string strTemplate = (std::filesystem::temp_directory_path() / "solvane-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs the string's own writable buffer.
    if (!::mkdtemp(strTemplate.data())) throw std::runtime_error("mkdtemp failed");
    m_path = strTemplate;
  }
  ~CTempFolder() {
    std::error_code error;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(m_path, error);
  }
  // A copy would remove the same folder when the first of the two was destroyed.
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the bytes can be read on
  // return.
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names of the files in a folder, sorted; hidden ones too.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> arrNames;
  std::error_code error;
  // With the error_code a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    arrNames.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; callers that index or expect the oldest first rely on this
  // sort.
  std::sort(arrNames.begin(), arrNames.end());
  return arrNames;
}

}  // namespace solvane::cli::testing

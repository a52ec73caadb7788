#pragma once

#include <cstdint>
#include <string>

namespace solvane::cli {

// Names for new message files that sort in the order they were made and never meet a name made by
// another run: the local time of the run's start, the process id and a running number.
class CFileNamer {
 public:
  CFileNamer();
  // "20261222-190742-12345-000001.eml", then ...-000002.eml, ...
  std::string Next();

 private:
  std::string m_strPrefix;
  std::uint64_t m_nNext = 1;
};

}  // namespace solvane::cli

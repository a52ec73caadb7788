#include "cli/app/data_folder.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

#include "cli/app/message_input.h"
#include "cli/errors/errors.h"
#include "cli/files/atomic_file.h"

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

namespace {

constexpr std::uint64_t kFewMiB = 4u << 20;
constexpr std::uint64_t kLinePerPerson = 1024;  // an IN FLIGHT and an outcome line, with a long reason

}  // namespace

std::string DataFolderRoomProblem(std::uint64_t nAvailable, std::size_t nPeople) {
  const std::uint64_t nNeeded = kFewMiB + kLinePerPerson * nPeople;
  if (nAvailable >= nNeeded) return {};
  return "only " + std::to_string(nAvailable / 1024) + " KiB free, and the journal of " + std::to_string(nPeople) +
         (nPeople == 1 ? " person" : " people") + " needs " + std::to_string(nNeeded / 1024) + " KiB";
}

void CheckDataFolderRoom(const std::filesystem::path& folder, std::size_t nPeople) {
  const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const bool bWritten = fd >= 0 && ::write(fd, "\n", 1) == 1;
  const int nError = errno;
  if (fd >= 0) {
    ::close(fd);
    ::unlink(probe.c_str());
  }
  if (!bWritten) throw CBadInput(SystemErrorText("the data folder cannot be written; nothing sent", folder, nError));
  struct statvfs info{};
  if (::statvfs(folder.c_str(), &info) != 0) {
    throw CBadInput(SystemErrorText("cannot see the data folder's free room; nothing sent", folder, errno));
  }
  const std::string strProblem = DataFolderRoomProblem(std::uint64_t{info.f_bavail} * info.f_frsize, nPeople);
  if (!strProblem.empty()) throw CBadInput(folder.string() + ": no room for the journal: " + strProblem + "; nothing sent");
}

}  // namespace solvane::cli

/*
 * Fixes the start time and process id as a prefix once, so that just the running number differs
 * between the names of one namer.
 */
#include "cli/store/file_names.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace solvane::cli {

CFileNamer::CFileNamer() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char szPrefix[64];
  std::strftime(szPrefix, sizeof szPrefix, "%Y%m%d-%H%M%S", &local);
  m_strPrefix = std::string(szPrefix) + "-" + std::to_string(::getpid()) + "-";
}

std::string CFileNamer::Next() {
  char szNumber[24];
  // Zero padding makes name order match number order up to 999999.
  std::snprintf(szNumber, sizeof szNumber, "%06llu", static_cast<unsigned long long>(m_nNext++));
  return m_strPrefix + szNumber + ".eml";
}

}  // namespace solvane::cli

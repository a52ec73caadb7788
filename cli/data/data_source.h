#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "cli/data/text_decoder.h"

namespace solvane::cli {

// How to read a data file of people, as the command line gives it.
struct SDataSource {
  std::filesystem::path file;
  EDataEncoding encoding = EDataEncoding::kAuto;
  std::optional<std::string> emailColumn;   // default: the first column named like an address column
  std::optional<std::string> attachColumn;  // default: a column named "attachments"
  std::optional<std::filesystem::path> exclude;  // a do-not-send list
  bool bRequireValues = false;  // refuse to start while a row leaves a macro in use empty
};

}  // namespace solvane::cli

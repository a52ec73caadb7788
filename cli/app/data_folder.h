#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace solvane::cli {

// The data folder that holds "options.dat": the one given, else $XDG_CONFIG_HOME/solvane, else
// ~/.config/solvane. It is made when missing. The result ends with '/', as the product's folder texts
// do. Throws CBadInput when there is no home to put it in or it cannot be made.
std::u16string PrepareDataFolder(const std::optional<std::filesystem::path>& given);

}  // namespace solvane::cli

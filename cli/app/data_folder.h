#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace solvane::cli {

// The data folder that holds "options.dat": the one given, else $XDG_CONFIG_HOME/solvane, else
// ~/.config/solvane, as an absolute path; nothing is made yet. Throws CBadInput when there is no home
// to put it in.
std::filesystem::path DataFolderPath(const std::optional<std::filesystem::path>& given);

// The folder's text, ending with '/' as the product's folder texts do.
std::u16string DataFolderText(const std::filesystem::path& folder);

// Makes the data folder when it is missing and gives its text. Throws CBadInput when it cannot be made.
std::u16string MakeDataFolder(const std::filesystem::path& folder);

// Whether `nAvailable` bytes leave room for a run's journal and report: a line per person, and a few MiB
// besides; empty when they do, else why not.
std::string DataFolderRoomProblem(std::uint64_t nAvailable, std::size_t nPeople);

// Before a run sends: throws CBadInput, saying why, when the data folder cannot be written (a file is
// made and removed) or has no room for the run's journal and report.
void CheckDataFolderRoom(const std::filesystem::path& folder, std::size_t nPeople);

}  // namespace solvane::cli

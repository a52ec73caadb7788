#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace solvane::cli {

// The SHA-256 of a file's bytes, in hexadecimal: two runs of the same message to the same people are
// known by it whatever the files are named. Throws CStoreError for a file that cannot be read.
std::string FileDigest(const std::filesystem::path& path);

// The SHA-256 of a text's bytes, in hexadecimal.
std::string TextDigest(std::string_view text);

}  // namespace solvane::cli

#pragma once

#include <filesystem>
#include <string>
#include <unordered_set>

#include "cli/data/text_decoder.h"

namespace solvane::cli {

// The people a do-not-send list names, as normalised addresses. The list is a data file when its first
// row names an address column (its addresses are that column's), and otherwise an address file, read as
// an address file is read for sending (an entry holding "@" per line or per ";" or "," within one).
// Throws CBadInput naming the file for one that cannot be read.
std::unordered_set<std::u16string> ReadExcludeList(const std::filesystem::path& file, EDataEncoding encoding);

}  // namespace solvane::cli

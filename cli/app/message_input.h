#pragma once

#include <filesystem>
#include <string>

#include "cli/app/arguments.h"
#include "cli/mime/eml_message.h"

namespace solvane::cli {

// The message of a command, read and checked against its source of recipients: one with recipients
// takes no address file or data file, one without needs an existing one. Throws CBadInput naming the file at fault.
SEmlMessage ReadMessageInput(const SMessageArguments& input);

// The path as the product's texts hold it.
std::u16string PathText(const std::filesystem::path& path);

}  // namespace solvane::cli

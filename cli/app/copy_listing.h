#pragma once

#include <string>

#include "cli/mime/copy_view.h"

namespace solvane::cli {

// A copy as preview prints it below its heading, in UTF-8 with LF line ends:
//   Subject: <subject>
//   <blank line>
//   <text, without white space at its end>
//   <blank line>
//   Attachment: <name> (<size> bytes)      one line for each attachment, then a blank line if any
std::string CopyListing(const SCopyView& view);

}  // namespace solvane::cli

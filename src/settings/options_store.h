#pragma once

#include <string>

#include "os/os.h"
#include "settings/options.h"

namespace solvane {

// Loads `options` from the data folder's "options.dat".
//  0: taken from the file (a short file fills only the fields, and the bytes of a field, it reaches);
// -1: the file could not be opened, or a read failed before its end; the record is left as it was,
//     since bytes that could not be read say nothing about the rest of the file;
// -2: the signature did not match; the record is left as it was.
int LoadOptions(SOptions& options, const std::u16string& dataFolder, os::Os& os);

// Saves `options` into the data folder's "options.dat". The bytes go into a temporary file beside it
// that then replaces it, so a save that fails midway leaves the previous file whole.
//  0: written; -1: the file could not be created, written or put in place, and nothing changed.
int SaveOptions(const SOptions& options, const std::u16string& dataFolder, os::Os& os);

}  // namespace solvane

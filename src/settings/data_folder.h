#pragma once

#include "os/os.h"
#include "state/addin_state.h"

namespace solvane {

// Decides the three folders of `state` (AppDataFolder, ModuleFolder, DataFolder), creates the per-user
// folder chain below the application-data folder, rewrites "appdata.ini" beside the module (only when
// it is installed) and leaves the module folder as the process's current folder. When the chain cannot
// be entered, or the shell reports no application-data folder, the module folder is the data folder.
// The module folder is the module path, trimmed of white space, up to and with its last separator;
// it is empty when that separator is missing or is the path's first unit.
// Never fails: every file and folder outcome is absorbed.
void PrepareDataFolder(SAddinState& state, os::Os& os);

// Copies the notice state file and then "options.dat" from the module folder into the data folder,
// keeping any file already there.
void CopyDefaultFiles(const SAddinState& state, os::Os& os);

}  // namespace solvane

#pragma once

// The MAPIFolder objects of the default folders and their Items.

#include <memory>
#include <string_view>

#include "host/mapi_folder.h"
#include "host/ref.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

inline constexpr std::string_view kFolderKind = "MAPIFolder";

host::Ref<host::IMAPIFolder> MakeFolder(const std::shared_ptr<SStore>& spStore, std::shared_ptr<SFolder> spFolder);

}  // namespace solvane::sim

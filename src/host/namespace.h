/*
 * Turns a folder number such as olFolderDeletedItems into a counted folder reference, on the
 * object IApplication::GetNamespace hands out.
 */
#pragma once

// Outlook's _NameSpace.

#include <cstdint>

#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

class IMAPIFolder;

inline constexpr std::int32_t olFolderDeletedItems = 3;

class INameSpace : public IObject {
 public:
  virtual Status GetDefaultFolder(std::int32_t folderType, Ref<IMAPIFolder>& out) = 0;
};

}  // namespace solvane::host

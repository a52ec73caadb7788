#pragma once

#include <cstring>

#include "host/iid.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// The product's identifiers have COM's layout, so each converts to the other field by field.
inline GUID ToGuid(const host::Iid& iid) {
  GUID guid{iid.Data1, iid.Data2, iid.Data3, {}};
  std::memcpy(guid.Data4, iid.Data4.data(), sizeof guid.Data4);
  return guid;
}

inline host::Iid ToIid(const GUID& guid) {
  host::Iid iid;
  iid.Data1 = guid.Data1;
  iid.Data2 = guid.Data2;
  iid.Data3 = guid.Data3;
  std::memcpy(iid.Data4.data(), guid.Data4, sizeof guid.Data4);
  return iid;
}

}  // namespace solvane::win32

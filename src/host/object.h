#pragma once

#include <cstdint>

#include "host/iid.h"
#include "host/status.h"

namespace solvane::host {

// IUnknown as the logic sees it; every host interface derives from it. QueryInterface follows COM: on
// success *ppv holds the requested interface with one count taken, on failure it holds nullptr.
class IObject {
 public:
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;
  virtual Status QueryInterface(const Iid& iid, void** ppv) = 0;

 protected:
  // Objects end through Release, never through delete on an interface.
  ~IObject() = default;
};

}  // namespace solvane::host

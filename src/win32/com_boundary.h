#pragma once

#include <new>

#include "win32/windows_api.h"

namespace solvane::win32 {

// Runs the body of a member the host calls and turns anything thrown into a failure result, so no C++
// exception unwinds into the host's frames.
template <class Body>
HRESULT AtComBoundary(Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace solvane::win32

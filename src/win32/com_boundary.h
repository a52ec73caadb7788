#pragma once

#include <new>

#include "win32/structured_guard.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// Runs the body of a member the host calls and turns anything thrown into a failure result, so no C++
// exception unwinds into the host's frames; a structured exception (a fault in our code or in host code
// we called) is stopped as well, since letting it go on would end the host's process.
template <class Body>
HRESULT AtComBoundary(Body body) noexcept {
  HRESULT hr = E_UNEXPECTED;
  auto run = [&]() noexcept {
    try {
      hr = body();
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    } catch (...) {
      hr = E_UNEXPECTED;
    }
  };
  DWORD dwCode = 0;
  if (!RunGuarded(run, dwCode)) return E_UNEXPECTED;
  return hr;
}

}  // namespace solvane::win32

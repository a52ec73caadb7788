#pragma once

#include <malloc.h>

#include <exception>

#include "win32/windows_api.h"

// The guard that stops a structured exception (an access violation, a fault in host code we called)
// before it unwinds into the caller's frames: MSVC's __try where the compiler has it, and a frame of our
// own in assembly for MinGW, which has no __try.
extern "C" {
// Calls pfnBody(pContext). Returns TRUE when it returned; FALSE when a structured exception of error
// severity was raised inside it, with its code in *pCode. The frames between are then abandoned, and
// their destructors may not run: after such a fault, nothing in them can be trusted anyway.
BOOL SolvaneRunGuarded(void (*pfnBody)(void*), void* pContext, DWORD* pCode);
// Whether the guard stops an exception of this code: errors only, so informational and warning codes
// (a debugger's breakpoint, OutputDebugString's) and GCC's own C++ exceptions pass by.
BOOL SolvaneGuardStops(DWORD dwCode);
}

namespace solvane::win32 {

// A structured exception stopped by the guard, where it has to go on as a C++ exception.
class StructuredException final : public std::exception {
 public:
  explicit StructuredException(DWORD dwCode) : m_dwCode(dwCode) {}
  DWORD Code() const noexcept { return m_dwCode; }
  const char* what() const noexcept override { return "structured exception"; }

 private:
  DWORD m_dwCode;
};

// Runs body() under the guard; false, with the code, when a structured exception stopped it. The body
// catches its own C++ exceptions: they could not unwind through the guard's frame on every target.
template <class Body>
bool RunGuarded(Body& body, DWORD& dwCode) noexcept {
  static_assert(noexcept(body()), "the body may throw nothing");
  dwCode = 0;
  if (SolvaneRunGuarded([](void* pBody) { (*static_cast<Body*>(pBody))(); }, &body, &dwCode)) return true;
  // A stack overflow used up the thread's guard page: put it back, or the next overflow ends the process.
  if (dwCode == static_cast<DWORD>(EXCEPTION_STACK_OVERFLOW)) _resetstkoflw();
  return false;
}

}  // namespace solvane::win32

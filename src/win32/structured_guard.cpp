#include "win32/structured_guard.h"

extern "C" BOOL SolvaneGuardStops(DWORD dwCode) { return (dwCode >> 30) == 3 ? TRUE : FALSE; }

#if defined(_MSC_VER)

namespace {

int Filter(DWORD dwCode, DWORD* pCode) {
  if (!SolvaneGuardStops(dwCode)) return EXCEPTION_CONTINUE_SEARCH;
  *pCode = dwCode;
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

extern "C" BOOL SolvaneRunGuarded(void (*pfnBody)(void*), void* pContext, DWORD* pCode) {
  __try {
    pfnBody(pContext);
    return TRUE;
  } __except (Filter(GetExceptionCode(), pCode)) {
    return FALSE;
  }
}

#elif defined(__x86_64__)

// The filter of the 64-bit guard's scope table (structured_guard_x64.S), called by the system's
// __C_specific_handler with the guard's frame; the guard keeps pCode at offset 32 of that frame.
extern "C" LONG SolvaneGuardFilter(EXCEPTION_POINTERS* pPointers, void* pFrame) {
  const DWORD dwCode = pPointers->ExceptionRecord->ExceptionCode;
  if (!SolvaneGuardStops(dwCode)) return EXCEPTION_CONTINUE_SEARCH;
  **reinterpret_cast<DWORD**>(static_cast<char*>(pFrame) + 32) = dwCode;
  return EXCEPTION_EXECUTE_HANDLER;
}

#endif

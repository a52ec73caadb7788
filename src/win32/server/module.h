#pragma once

#include <memory>
#include <string>

#include "settings/options.h"
#include "state/addin_state.h"
#include "win32/host/handover.h"
#include "win32/os/os.h"
#include "win32/ui/ui.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// The add-in module's own state (CVantrelModule): its instance, the count of its live objects and locks
// that decides whether it may be unloaded, and the process-wide product state with the adapters the
// add-in runs on, made when the first object needs them and kept until the module is unloaded. All of it
// is used on the host's user-interface thread only, but the counts, which DllCanUnloadNow reads.
class CVantrelModule {
 public:
  static CVantrelModule& Get();

  void SetInstance(HINSTANCE hInstance) { m_hInstance = hInstance; }
  HINSTANCE Instance() const { return m_hInstance; }
  // The module file's full path.
  std::u16string FilePath() const;

  void Lock() { ::InterlockedIncrement(&m_nLocks); }
  void Unlock() { ::InterlockedDecrement(&m_nLocks); }
  bool CanUnload() const { return m_nLocks == 0; }

  SAddinState& State() { return m_state; }
  SOptions& Options() { return m_options; }
  CWindowsOs& OsPort() { return m_os; }
  CWindowsUi& UiPort();
  CComThreading& ThreadingPort() { return m_threading; }

 private:
  CVantrelModule() = default;

  HINSTANCE m_hInstance = nullptr;
  volatile LONG m_nLocks = 0;
  SAddinState m_state;
  SOptions m_options;
  CWindowsOs m_os;
  std::unique_ptr<CWindowsUi> m_pUi;  // its windows need the instance, known only once the module is loaded
  CComThreading m_threading;
};

}  // namespace solvane::win32

#pragma once

#include <string>

#include "win32/com_ptr.h"
#include "win32/windows_api.h"

namespace solvane::wine {

// Office's add-in connection interface as this client, playing Outlook, calls it: declared here from
// its published identifier and member order, independently of the module under test.
struct DECLSPEC_NOVTABLE IExtensibility : public IDispatch {
  virtual HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application, int ConnectMode, IDispatch* AddInInst,
                                                 SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnDisconnection(int RemoveMode, SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) = 0;
};

extern const IID IID_IExtensibility;

// ext_ConnectMode and ext_DisconnectMode values Outlook passes.
inline constexpr int kConnectAfterStartup = 0;
inline constexpr int kConnectStartup = 1;
inline constexpr int kDisconnectHostShutdown = 0;

// The installed copy of the module under test: its folder (with the final backslash) and the module.
// `bByPackage`: installed and registered by its Windows Installer package, whose version is
// `strVersion`; the tests then neither copy nor register it. `strPackage`: the package whose pages a
// test goes through.
struct SInstallation {
  std::wstring strFolder;
  std::wstring strModule;
  bool bByPackage = false;
  std::wstring strVersion;
  std::wstring strPackage;
};
const SInstallation& Installation();

// Runs regsvr32 on the installed module (`unregister`: with /u); its exit code.
DWORD RunRegsvr32(bool unregister);

// The user's data folder of the add-in, with its final backslash.
std::wstring DataFolder();

}  // namespace solvane::wine

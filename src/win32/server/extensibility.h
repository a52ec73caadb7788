#pragma once

#include "win32/host/guid.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// Office's add-in connection interface, declared from its published identifier and member order. It is
// dual: Office calls it through its table, and scripts through IDispatch with DISPIDs 1 to 5.
class _IDTExtensibility2 : public IDispatch {
 public:
  static constexpr DISPID kDispOnConnection = 1;
  static constexpr DISPID kDispOnDisconnection = 2;
  static constexpr DISPID kDispOnAddInsUpdate = 3;
  static constexpr DISPID kDispOnStartupComplete = 4;
  static constexpr DISPID kDispOnBeginShutdown = 5;

  // The connect and remove modes are the enumerations ext_ConnectMode and ext_DisconnectMode.
  virtual HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application, int ConnectMode, IDispatch* AddInInst,
                                                 SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnDisconnection(int RemoveMode, SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) = 0;

 protected:
  ~_IDTExtensibility2() = default;
};

inline const IID IID__IDTExtensibility2 = ToGuid(host::ParseIid("B65AD801-ABAF-11D0-BB8B-00A0C90F2744"));

// The add-in class's own dual interface, described by the module's type library; it has no members.
class IAddin : public IDispatch {
 protected:
  ~IAddin() = default;
};

}  // namespace solvane::win32

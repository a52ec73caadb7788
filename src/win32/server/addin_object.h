#pragma once

#include "addin/addin.h"
#include "win32/server/extensibility.h"
#include "win32/windows_api.h"

namespace solvane::win32 {

// The COM face of CAddin, the class Outlook creates: IAddin, _IDTExtensibility2 (also the answer for
// IDispatch, with the five members by DISPID) and ISupportErrorInfo, which names IAddin. It may be
// aggregated: its IUnknown then delegates to the outer object, and only its inner unknown counts. It
// lives on the host's user-interface thread, so its count is a plain number. Each live object holds a
// lock on the module.
class CAddinObject final : public IAddin, public _IDTExtensibility2, public ISupportErrorInfo {
 public:
  // The object for `riid`, aggregated in `pOuter` when given (which then must ask for IUnknown).
  static HRESULT Create(IUnknown* pOuter, REFIID riid, void** ppv);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pnCount) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT nInfo, LCID lcid, ITypeInfo** ppInfo) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* pNames, UINT nNames, LCID lcid, DISPID* pIds) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pParams,
                                   VARIANT* pResult, EXCEPINFO* pExcepInfo, UINT* pArgError) override;

  HRESULT STDMETHODCALLTYPE OnConnection(IDispatch* Application, int ConnectMode, IDispatch* AddInInst,
                                         SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnDisconnection(int RemoveMode, SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnAddInsUpdate(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnStartupComplete(SAFEARRAY** custom) override;
  HRESULT STDMETHODCALLTYPE OnBeginShutdown(SAFEARRAY** custom) override;

  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID riid) override;

 private:
  // The object's own IUnknown: the interfaces it answers and the count that ends it.
  class CInner final : public IUnknown {
   public:
    explicit CInner(CAddinObject& object) : m_object(object) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override;

   private:
    CAddinObject& m_object;
    ULONG m_nRefs = 1;
  };

  explicit CAddinObject(IUnknown* pOuter);
  ~CAddinObject();

  CInner m_inner{*this};
  IUnknown* m_pOuter;  // the controlling unknown: the outer object, or m_inner
  CAddin m_addin;
};

}  // namespace solvane::win32

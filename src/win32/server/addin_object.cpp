/*
 * Lets COM create the add-in object and passes the host's events on to m_addin. An event arrives
 * either directly through _IDTExtensibility2 or by DISPID through Invoke, which calls the same
 * methods; each of these runs m_addin's method inside AtComBoundary. The public IUnknown methods
 * forward to the controlling unknown, while CInner chooses the interfaces and holds the count that
 * deletes the object.
 */
#include "win32/server/addin_object.h"

#include <array>

#include "addin/registration_records.h"
#include "win32/com_boundary.h"
#include "win32/host/guid.h"
#include "win32/host/objects.h"
#include "win32/server/module.h"

namespace solvane::win32 {

namespace {

const IID kAddinInterface = ToGuid(solvane::kIID_IAddin);

struct SMemberName {
  const wchar_t* pszName;
  DISPID id;
};

// GetIDsOfNames searches this table and Invoke switches on the same ids, so a new member needs an
// entry here and a case there.
constexpr std::array<SMemberName, 5> kMembers{{
    {L"OnConnection", _IDTExtensibility2::kDispOnConnection},
    {L"OnDisconnection", _IDTExtensibility2::kDispOnDisconnection},
    {L"OnAddInsUpdate", _IDTExtensibility2::kDispOnAddInsUpdate},
    {L"OnStartupComplete", _IDTExtensibility2::kDispOnStartupComplete},
    {L"OnBeginShutdown", _IDTExtensibility2::kDispOnBeginShutdown},
}};

// The first argument as an object, when it is one.
IDispatch* FirstObjectArgument(const DISPPARAMS* pParams) {
  if (!pParams || pParams->cArgs == 0 || !pParams->rgvarg) return nullptr;
  // DISPPARAMS holds arguments in reverse order: of OnConnection's four, the application is
  // rgvarg[3].
  const VARIANT& first = pParams->rgvarg[pParams->cArgs - 1];
  if (first.vt == VT_DISPATCH) return first.pdispVal;
  if (first.vt == (VT_DISPATCH | VT_BYREF) && first.ppdispVal) return *first.ppdispVal;
  return nullptr;
}

}  // namespace

HRESULT CAddinObject::Create(IUnknown* pOuter, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // The outer object must receive the inner unknown, as every other interface forwards its
  // counting to the outer one.
  if (pOuter && riid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
  return AtComBoundary([&] {
    auto* pObject = new CAddinObject(pOuter);
    // The count starts at 1. Success raises it to 2 and the Release below leaves the caller's 1;
    // failure leaves it at 1, and that Release deletes the object.
    const HRESULT hr = pObject->m_inner.QueryInterface(riid, ppv);
    pObject->m_inner.Release();  // the creation's count: the object goes if the request failed
    return hr;
  });
}

CAddinObject::CAddinObject(IUnknown* pOuter)
    : m_pOuter(pOuter ? pOuter : &m_inner),
      m_addin(CVantrelModule::Get().State(), CVantrelModule::Get().Options(), CVantrelModule::Get().UiPort(),
              CVantrelModule::Get().OsPort(), CVantrelModule::Get().ThreadingPort()) {
  // Taken after the members are built: if building m_addin throws, no lock is held, which fits a
  // destructor that then does not run.
  CVantrelModule::Get().Lock();
}

CAddinObject::~CAddinObject() { CVantrelModule::Get().Unlock(); }

// Only a request for IUnknown returns the inner object itself, which keeps it apart from the outer
// one under aggregation.
HRESULT CAddinObject::CInner::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  if (riid == IID_IUnknown) {
    *ppv = static_cast<IUnknown*>(this);
  } else if (riid == kAddinInterface) {
    *ppv = static_cast<IAddin*>(&m_object);
  } else if (riid == IID__IDTExtensibility2 || riid == IID_IDispatch) {
    *ppv = static_cast<_IDTExtensibility2*>(&m_object);
  } else if (riid == IID_ISupportErrorInfo) {
    *ppv = static_cast<ISupportErrorInfo*>(&m_object);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // Counts through the pointer handed out: the inner count for IUnknown, the controlling unknown's
  // for the other interfaces.
  static_cast<IUnknown*>(*ppv)->AddRef();
  return S_OK;
}

ULONG CAddinObject::CInner::Release() {
  const ULONG nLeft = --m_nRefs;
  // Deleting m_object also destroys this CInner, so the count is returned from a local.
  if (nLeft == 0) delete &m_object;
  return nLeft;
}

// Under aggregation these reach the outer object, so a client sees one identity and one lifetime.
HRESULT CAddinObject::QueryInterface(REFIID riid, void** ppv) { return m_pOuter->QueryInterface(riid, ppv); }
ULONG CAddinObject::AddRef() { return m_pOuter->AddRef(); }
ULONG CAddinObject::Release() { return m_pOuter->Release(); }

HRESULT CAddinObject::GetTypeInfoCount(UINT* pnCount) {
  // Zero says that no type information is offered, in line with E_NOTIMPL from GetTypeInfo.
  if (!pnCount) return E_POINTER;
  *pnCount = 0;
  return S_OK;
}

HRESULT CAddinObject::GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo) {
  if (ppInfo) *ppInfo = nullptr;
  return E_NOTIMPL;
}

HRESULT CAddinObject::GetIDsOfNames(REFIID, LPOLESTR* pNames, UINT nNames, LCID, DISPID* pIds) {
  if (!pNames || !pIds) return E_POINTER;
  HRESULT hr = S_OK;
  for (UINT i = 0; i < nNames; ++i) {
    // An unknown name does not stop the loop, so the known names still get their ids while the
    // result reports the failure.
    pIds[i] = DISPID_UNKNOWN;
    for (const SMemberName& member : kMembers) {
      // The comparison ignores case, so "onconnection" also finds its member.
      if (pNames[i] && ::lstrcmpiW(pNames[i], member.pszName) == 0) pIds[i] = member.id;
    }
    if (pIds[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT CAddinObject::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* pParams, VARIANT* pResult, EXCEPINFO*,
                             UINT*) {
  // The members return no value, so the caller gets an empty result.
  if (pResult) ::VariantInit(pResult);
  // The members' other arguments are not used, so only the application is read.
  switch (id) {
    case kDispOnConnection:
      // A missing or non-object argument arrives as null, which OnConnection accepts.
      return OnConnection(FirstObjectArgument(pParams), 0, nullptr, nullptr);
    case kDispOnDisconnection:
      return OnDisconnection(0, nullptr);
    case kDispOnAddInsUpdate:
      return OnAddInsUpdate(nullptr);
    case kDispOnStartupComplete:
      return OnStartupComplete(nullptr);
    case kDispOnBeginShutdown:
      return OnBeginShutdown(nullptr);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT CAddinObject::OnConnection(IDispatch* Application, int, IDispatch*, SAFEARRAY**) {
  return AtComBoundary([&] {
    host::Ref<host::IObject> spApplication;
    // A null application skips the wrapping, and the add-in's method is still called.
    if (Application) spApplication = MakeItem(ComPtr<IDispatch>(Application));
    return m_addin.OnConnection(spApplication.Get());
  });
}

HRESULT CAddinObject::OnDisconnection(int, SAFEARRAY**) {
  return AtComBoundary([&] { return m_addin.OnDisconnection(); });
}

HRESULT CAddinObject::OnAddInsUpdate(SAFEARRAY**) {
  return AtComBoundary([&] { return m_addin.OnAddInsUpdate(); });
}
HRESULT CAddinObject::OnStartupComplete(SAFEARRAY**) {
  return AtComBoundary([&] { return m_addin.OnStartupComplete(); });
}
HRESULT CAddinObject::OnBeginShutdown(SAFEARRAY**) {
  return AtComBoundary([&] { return m_addin.OnBeginShutdown(); });
}

// Only IAddin is named as a source of error information; the event interface gets S_FALSE.
HRESULT CAddinObject::InterfaceSupportsErrorInfo(REFIID riid) { return riid == kAddinInterface ? S_OK : S_FALSE; }

}  // namespace solvane::win32

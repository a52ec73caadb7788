/*
 * Gives tests COM objects whose members are registered by name and that log the calls reaching
 * them. GetIDsOfNames turns a name into a DISPID, and Invoke finds the member under it, logs
 * copies of the arguments and runs the handler. m_mutex guards the maps and lists but is not held
 * while a handler runs, so a handler may use the same object again. Events go the other way:
 * Advise stores sinks by cookie, and Fire invokes each of them.
 */
#include "fake_dispatch.h"

#include <olectl.h>

#include <algorithm>
#include <cwctype>
#include <stdexcept>

namespace solvane::win32::testing {

namespace {

// The DISPID of a member name, the same in every fake; names compare without regard to case.
DISPID DispIdOf(std::wstring name) {
  static std::mutex s_mutex;
  static std::map<std::wstring, DISPID> s_mapIds;
  for (wchar_t& ch : name) ch = static_cast<wchar_t>(::towlower(ch));
  // GetIDsOfNames calls this with its object's m_mutex held, so the order is object first, then
  // this table. Nothing here may lock an object.
  std::lock_guard lock(s_mutex);
  // emplace keeps an existing entry, so a known name keeps its number; a new one gets the size
  // plus one, and the first is 1.
  return s_mapIds.emplace(name, static_cast<DISPID>(s_mapIds.size() + 1)).first->second;
}

}  // namespace

FakeDispatch::FakeDispatch() = default;
FakeDispatch::~FakeDispatch() = default;

void FakeDispatch::Member(const std::wstring& name, Handler handler) {
  const DISPID id = DispIdOf(name);
  std::lock_guard lock(m_mutex);
  // A second registration under the same name, in any case, replaces the handler.
  m_mapMembers[id] = {name, std::move(handler)};
}

void FakeDispatch::Property(const std::wstring& name, const VARIANT& value, std::function<void()> afterPut) {
  {
    std::lock_guard lock(m_mutex);
    ::VariantCopy(m_mapProperties[name].Put(), const_cast<VARIANT*>(&value));
  }
  // The handler is stored in this object's own map, so it holds `this` uncounted; a counted
  // pointer would form a cycle and the object would never be freed.
  Member(name, [this, name, afterPut = std::move(afterPut)](SFakeInvocation& call) -> HRESULT {
    // A read may come with the method flag set as well, so only the put bit decides.
    if (!(call.wFlags & DISPATCH_PROPERTYPUT)) {
      std::lock_guard lock(m_mutex);
      return call.pResult ? ::VariantCopy(call.pResult, &m_mapProperties[name].Get()) : S_OK;
    }
    if (call.arrArgs.size() != 1) return DISP_E_BADPARAMCOUNT;
    HRESULT hr = S_OK;
    {
      std::lock_guard lock(m_mutex);
      hr = ::VariantCopy(m_mapProperties[name].Put(), call.arrArgs[0]);
    }
    // The lock has ended by here, so afterPut can call Value, which takes it again; std::mutex is
    // not recursive.
    if (SUCCEEDED(hr) && afterPut) afterPut();
    return hr;
  });
}

UniqueVariant FakeDispatch::Value(const std::wstring& name) const {
  std::lock_guard lock(m_mutex);
  UniqueVariant copy;
  // Values are keyed by the exact spelling given to Property, unlike members, which ignore case.
  // An unknown name gives back the copy as it was created.
  const auto it = m_mapProperties.find(name);
  if (it != m_mapProperties.end()) ::VariantCopy(copy.Put(), const_cast<VARIANT*>(&it->second.Get()));
  return copy;
}

void FakeDispatch::Answer(const GUID& iid) {
  std::lock_guard lock(m_mutex);
  m_arrAnswered.push_back(iid);
}

void FakeDispatch::AddConnectionPoint(const GUID& events) {
  ComPtr<FakeConnectionPoint> spPoint;
  *spPoint.Put() = new FakeConnectionPoint(events, this);
  std::lock_guard lock(m_mutex);
  m_arrPoints.push_back(std::move(spPoint));
}

bool FakeDispatch::HasConnectionPoint(const GUID& events) const {
  std::lock_guard lock(m_mutex);
  for (const auto& spPoint : m_arrPoints) {
    IID iid{};
    spPoint->GetConnectionInterface(&iid);
    if (iid == events) return true;
  }
  return false;
}

// The returned reference is not counted. Points are never removed from the list, so it holds as
// long as the fake lives.
FakeConnectionPoint& FakeDispatch::Point(const GUID& events) const {
  std::lock_guard lock(m_mutex);
  for (const auto& spPoint : m_arrPoints) {
    IID iid{};
    spPoint->GetConnectionInterface(&iid);
    if (iid == events) return *spPoint.Get();
  }
  throw std::out_of_range("no such connection point");
}

std::vector<SFakeCall> FakeDispatch::TakeCalls() {
  std::lock_guard lock(m_mutex);
  // The log is emptied as it is read, so the next call gives only what came later.
  return std::exchange(m_arrCalls, {});
}

std::vector<GUID> FakeDispatch::QueriedInterfaces() const {
  std::lock_guard lock(m_mutex);
  return m_arrQueried;
}

HRESULT FakeDispatch::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  // Both identifiers give the same pointer, as COM identity asks, and neither is recorded in
  // m_arrQueried.
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *ppv = static_cast<IDispatch*>(this);
  } else {
    std::lock_guard lock(m_mutex);
    // Recorded before the answer is known, so refused identifiers are listed too. The container
    // interface is answered only once a connection point was added.
    m_arrQueried.push_back(riid);
    if (riid == IID_IConnectionPointContainer && !m_arrPoints.empty()) {
      *ppv = static_cast<IConnectionPointContainer*>(this);
    } else if (std::find(m_arrAnswered.begin(), m_arrAnswered.end(), riid) != m_arrAnswered.end()) {
      *ppv = static_cast<IDispatch*>(this);  // a dual interface
    }
  }
  if (!*ppv) return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

ULONG FakeDispatch::AddRef() { return static_cast<ULONG>(++m_nRefs); }

ULONG FakeDispatch::Release() {
  // The result of the decrement itself decides; reading m_nRefs again could let two threads both
  // see zero.
  const LONG nLeft = --m_nRefs;
  if (nLeft == 0) delete this;
  return static_cast<ULONG>(nLeft);
}

HRESULT FakeDispatch::GetTypeInfoCount(UINT* pnCount) {
  *pnCount = 0;
  return S_OK;
}

HRESULT FakeDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo) {
  *ppInfo = nullptr;
  return E_NOTIMPL;
}

HRESULT FakeDispatch::GetIDsOfNames(REFIID, LPOLESTR* pNames, UINT nNames, LCID, DISPID* pIds) {
  // Counts calls, not names: one call asking for three names adds one.
  ++m_nNameLookups;
  std::lock_guard lock(m_mutex);
  HRESULT hr = S_OK;
  for (UINT i = 0; i < nNames; ++i) {
    const DISPID id = DispIdOf(pNames[i]);
    // DispIdOf gives even an unregistered name a number, so the member map decides whether it is
    // known. The loop goes on after a miss, and the other names still get their IDs.
    pIds[i] = m_mapMembers.count(id) ? id : DISPID_UNKNOWN;
    if (pIds[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

HRESULT FakeDispatch::Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult,
                             EXCEPINFO* pExcepInfo, UINT*) {
  if (!pParams) return E_INVALIDARG;
  SFakeCall call;
  SFakeInvocation invocation{wFlags, {}, pResult};
  // COM passes the last argument first, so counting down restores the written order: with three
  // arguments i is 2, 1, 0. The test before the decrement also handles zero arguments with an
  // unsigned index. The handler gets the caller's own variants, the log gets copies that outlive
  // the call.
  for (UINT i = pParams->cArgs; i-- > 0;) {
    invocation.arrArgs.push_back(&pParams->rgvarg[i]);
    ::VariantCopy(call.arrArgs.emplace_back().Put(), &pParams->rgvarg[i]);
  }
  call.wFlags = wFlags;
  call.bNamedPut = pParams->cNamedArgs == 1 && pParams->rgdispidNamedArgs &&
                   pParams->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
  call.dwThreadId = ::GetCurrentThreadId();
  Handler handler;
  {
    std::lock_guard lock(m_mutex);
    const auto it = m_mapMembers.find(id);
    // A call with an unknown DISPID leaves no entry in the log.
    if (it == m_mapMembers.end()) return DISP_E_MEMBERNOTFOUND;
    call.strMember = it->second.strName;
    // The handler is copied so that it can run after the lock ends, even if Member replaces it
    // meanwhile. The log entry must be complete before it is moved into the list.
    handler = it->second.handler;
    m_arrCalls.push_back(std::move(call));
  }
  const HRESULT hr = handler(invocation);
  if (hr == DISP_E_EXCEPTION && pExcepInfo) {
    *pExcepInfo = {};
    // By the rules of Invoke the caller owns this string and must free it.
    pExcepInfo->bstrDescription = ::SysAllocString(L"The operation failed.");
    pExcepInfo->scode = E_FAIL;
  }
  return hr;
}

HRESULT FakeDispatch::EnumConnectionPoints(IEnumConnectionPoints** ppEnum) {
  *ppEnum = nullptr;
  return E_NOTIMPL;
}

HRESULT FakeDispatch::FindConnectionPoint(REFIID riid, IConnectionPoint** ppPoint) {
  if (!ppPoint) return E_POINTER;
  *ppPoint = nullptr;
  std::lock_guard lock(m_mutex);
  for (const auto& spPoint : m_arrPoints) {
    IID iid{};
    spPoint->GetConnectionInterface(&iid);
    if (iid == riid) {
      *ppPoint = spPoint.Get();
      spPoint->AddRef();
      return S_OK;
    }
  }
  return CONNECT_E_NOCONNECTION;
}

FakeConnectionPoint::FakeConnectionPoint(const GUID& events, IConnectionPointContainer* pContainer)
    : m_iidEvents(events), m_pContainer(pContainer) {}

HRESULT FakeConnectionPoint::Fire(DISPID id, std::vector<VARIANT> args) {
  std::reverse(args.begin(), args.end());
  DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, static_cast<UINT>(args.size()), 0};
  // The sinks are copied with a count each, so a sink may call Unadvise during the event without a
  // deadlock and without changing the map under the loop.
  std::vector<ComPtr<IDispatch>> arrSinks;
  {
    std::lock_guard lock(m_mutex);
    for (const auto& [dwCookie, spSink] : m_mapSinks) arrSinks.push_back(spSink);
  }
  // Without sinks the result stays S_OK.
  HRESULT hr = S_OK;
  for (const auto& spSink : arrSinks) {
    hr = spSink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
  }
  return hr;
}

std::size_t FakeConnectionPoint::SinkCount() const {
  std::lock_guard lock(m_mutex);
  return m_mapSinks.size();
}

HRESULT FakeConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
  *ppv = static_cast<IConnectionPoint*>(this);
  AddRef();
  return S_OK;
}

ULONG FakeConnectionPoint::AddRef() { return static_cast<ULONG>(++m_nRefs); }

ULONG FakeConnectionPoint::Release() {
  const LONG nLeft = --m_nRefs;
  if (nLeft == 0) delete this;
  return static_cast<ULONG>(nLeft);
}

HRESULT FakeConnectionPoint::GetConnectionInterface(IID* pIid) {
  *pIid = m_iidEvents;
  return S_OK;
}

HRESULT FakeConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppContainer) {
  *ppContainer = m_pContainer;
  m_pContainer->AddRef();
  return S_OK;
}

HRESULT FakeConnectionPoint::Advise(IUnknown* pSink, DWORD* pCookie) {
  if (!pSink || !pCookie) return E_POINTER;
  // As a real source does: the sink must answer the outgoing interface.
  ComPtr<IDispatch> spSink;
  // The sink is asked for the event interface but kept as IDispatch, so the event interface has to
  // be a dispatch one.
  if (FAILED(pSink->QueryInterface(m_iidEvents, reinterpret_cast<void**>(spSink.Put())))) {
    return CONNECT_E_CANNOTCONNECT;
  }
  std::lock_guard lock(m_mutex);
  // Only connections that succeed are counted, whereas Unadvise counts calls with an unknown
  // cookie as well. Cookies start at 1.
  ++m_nAdvises;
  *pCookie = m_dwNextCookie++;
  m_mapSinks.emplace(*pCookie, std::move(spSink));
  return S_OK;
}

HRESULT FakeConnectionPoint::Unadvise(DWORD dwCookie) {
  // Locals are destroyed in reverse order, so this must be declared before the lock; a sink that
  // dies here can then call back into the point.
  ComPtr<IDispatch> spSink;  // released outside the lock
  std::lock_guard lock(m_mutex);
  ++m_nUnadvises;
  const auto it = m_mapSinks.find(dwCookie);
  if (it == m_mapSinks.end()) return CONNECT_E_NOCONNECTION;
  spSink = std::move(it->second);
  m_mapSinks.erase(it);
  return S_OK;
}

HRESULT FakeConnectionPoint::EnumConnections(IEnumConnections** ppEnum) {
  *ppEnum = nullptr;
  return E_NOTIMPL;
}

UniqueVariant TextVariant(const wchar_t* psz) {
  UniqueVariant value;
  VARIANT& v = value.Get();
  v.vt = VT_BSTR;
  // The copy ends at the first zero in psz.
  v.bstrVal = ::SysAllocString(psz);
  return value;
}

UniqueVariant NumberVariant(LONG n) {
  UniqueVariant value;
  VARIANT& v = value.Get();
  v.vt = VT_I4;
  v.lVal = n;
  return value;
}

UniqueVariant FlagVariant(bool b) {
  UniqueVariant value;
  VARIANT& v = value.Get();
  v.vt = VT_BOOL;
  // VARIANT_TRUE is -1, so a plain conversion of b, giving 1, would not equal it.
  v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return value;
}

UniqueVariant ObjectVariant(IDispatch* p) {
  UniqueVariant value;
  VARIANT& v = value.Get();
  v.vt = VT_DISPATCH;
  v.pdispVal = p;
  // Clearing the variant releases the object, so it needs a count of its own.
  if (p) p->AddRef();
  return value;
}

HRESULT ReturnObject(SFakeInvocation& call, IDispatch* p) {
  // A caller that wants no result passes null, and then no count is taken.
  if (!call.pResult) return S_OK;
  ::VariantClear(call.pResult);
  call.pResult->vt = VT_DISPATCH;
  call.pResult->pdispVal = p;
  if (p) p->AddRef();
  return S_OK;
}

ComPtr<FakeDispatch> MakeFake() {
  ComPtr<FakeDispatch> sp;
  *sp.Put() = new FakeDispatch();
  return sp;
}

}  // namespace solvane::win32::testing

#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "win32/com_ptr.h"
#include "win32/host/com_owners.h"
#include "win32/windows_api.h"

#include <ocidl.h>

namespace solvane::win32::testing {

// One call an object received through IDispatch::Invoke.
struct SFakeCall {
  std::wstring strMember;
  WORD wFlags = 0;
  bool bNamedPut = false;              // the value came as the one named DISPID_PROPERTYPUT argument
  std::vector<UniqueVariant> arrArgs;  // copies, in their written order
  DWORD dwThreadId = 0;
};

// What a member is asked: its arguments in their written order and where its result goes.
struct SFakeInvocation {
  WORD wFlags;
  std::vector<VARIANT*> arrArgs;
  VARIANT* pResult;  // may be null
};

class FakeConnectionPoint;

// A host object of a fake Outlook: an IDispatch whose members are given by name, each with a handler
// or a stored property value (a name has one DISPID in every fake, as a member has in every object of
// its kind in Outlook), that records every call, answers the interface identifiers it is told to
// (as the same dual pointer), and raises events through connection points of its own. Counted with
// interlocked operations; it starts with one reference, the creator's.
class FakeDispatch : public IDispatch, public IConnectionPointContainer {
 public:
  using Handler = std::function<HRESULT(SFakeInvocation&)>;

  FakeDispatch();

  // A method or property with its own behaviour.
  void Member(const std::wstring& name, Handler handler);
  // A property that gives a copy of its value and stores what is put into it; `afterPut`, when given,
  // runs after every successful put, outside the object's lock (a fake that shows the value redraws).
  void Property(const std::wstring& name, const VARIANT& value, std::function<void()> afterPut = {});
  // The property's value now.
  UniqueVariant Value(const std::wstring& name) const;
  void Answer(const GUID& iid);
  void AddConnectionPoint(const GUID& events);
  bool HasConnectionPoint(const GUID& events) const;
  FakeConnectionPoint& Point(const GUID& events) const;

  std::vector<SFakeCall> TakeCalls();
  int NameLookups() const { return m_nNameLookups; }
  // Identifiers asked of QueryInterface other than IUnknown's, in order.
  std::vector<GUID> QueriedInterfaces() const;
  LONG RefCount() const { return m_nRefs; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pnCount) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppInfo) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* pNames, UINT nNames, LCID, DISPID* pIds) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD wFlags, DISPPARAMS* pParams, VARIANT* pResult,
                                   EXCEPINFO* pExcepInfo, UINT* pArgError) override;
  HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override;
  HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppPoint) override;

 protected:
  virtual ~FakeDispatch();

 private:
  struct SMember {
    std::wstring strName;
    Handler handler;
  };

  std::atomic<LONG> m_nRefs{1};
  mutable std::mutex m_mutex;
  std::map<DISPID, SMember> m_mapMembers;
  std::map<std::wstring, UniqueVariant> m_mapProperties;
  std::vector<GUID> m_arrAnswered;
  std::vector<GUID> m_arrQueried;
  std::vector<ComPtr<FakeConnectionPoint>> m_arrPoints;
  std::vector<SFakeCall> m_arrCalls;
  std::atomic<int> m_nNameLookups{0};
};

// One event interface of a FakeDispatch: sinks connect with Advise, and Fire calls each of them.
class FakeConnectionPoint : public IConnectionPoint {
 public:
  FakeConnectionPoint(const GUID& events, IConnectionPointContainer* pContainer);

  // Calls Invoke on every connected sink with the arguments (in their written order, Fire reverses
  // them; the caller keeps what they hold); the result of the last sink.
  HRESULT Fire(DISPID id, std::vector<VARIANT> args);
  std::size_t SinkCount() const;
  int Advises() const { return m_nAdvises; }
  int Unadvises() const { return m_nUnadvises; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIid) override;
  HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppContainer) override;
  HRESULT STDMETHODCALLTYPE Advise(IUnknown* pSink, DWORD* pCookie) override;
  HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) override;
  HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) override;

 private:
  virtual ~FakeConnectionPoint() = default;

  std::atomic<LONG> m_nRefs{1};
  GUID m_iidEvents;
  IConnectionPointContainer* m_pContainer;  // not counted: the container holds its points
  mutable std::mutex m_mutex;
  std::map<DWORD, ComPtr<IDispatch>> m_mapSinks;
  DWORD m_dwNextCookie = 1;
  int m_nAdvises = 0;
  int m_nUnadvises = 0;
};

// Values for the fakes.
UniqueVariant TextVariant(const wchar_t* psz);
UniqueVariant NumberVariant(LONG n);
UniqueVariant FlagVariant(bool b);
UniqueVariant ObjectVariant(IDispatch* p);  // takes a count

// A member's answer of an object (a count is taken for the result), or of none.
HRESULT ReturnObject(SFakeInvocation& call, IDispatch* p);

// A new fake with one reference, held by the returned pointer.
ComPtr<FakeDispatch> MakeFake();

}  // namespace solvane::win32::testing

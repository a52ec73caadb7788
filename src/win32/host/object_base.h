#pragma once

#include "host/object_base.h"
#include "win32/host/late_bound.h"
#include "win32/host/objects.h"
#include "win32/host/variant.h"

namespace solvane::win32 {

// What every host object of this adapter shares: the IDispatch it calls through, with the DISPIDs cached
// for its kind (each kind implements its own interfaces), the QueryInterface that asks the host object
// for the interfaces it does not implement itself, and reading object results.
template <class... Interfaces>
class CHostObject : public host::Object<Interfaces...>, public IDispatchHolder {
 public:
  IDispatch* Dispatch() const override { return m_call.Get(); }

  host::Status QueryInterface(const host::Iid& iid, void** ppv) override {
    const host::Status st = host::Object<Interfaces...>::QueryInterface(iid, ppv);
    if (st != host::status::NoInterface) return st;
    return QueryHostInterface(m_call.Get(), iid, ppv);
  }

 protected:
  explicit CHostObject(ComPtr<IDispatch> spDispatch) : m_call(std::move(spDispatch), KindCache()) {}

  // An object result made into this adapter's object of the expected kind; no object leaves `out` empty.
  template <class I>
  host::Status ReadObject(const wchar_t* pszName, WORD flags, std::initializer_list<host::Variant> args,
                         host::Ref<I>& out, host::Ref<I> (*make)(ComPtr<IDispatch>)) {
    out.Reset();
    ComPtr<IDispatch> spResult;
    const host::Status st = m_call.GetDispatch(pszName, flags, args, spResult);
    if (host::Succeeded(st) && spResult) out = make(std::move(spResult));
    return st;
  }
  template <class I>
  host::Status ReadObject(const wchar_t* pszName, host::Ref<I>& out, host::Ref<I> (*make)(ComPtr<IDispatch>)) {
    return ReadObject(pszName, LateBound::kGet, {}, out, make);
  }

  LateBound m_call;

 private:
  static DispIdCache& KindCache() {
    static DispIdCache s_cache;
    return s_cache;
  }
};

}  // namespace solvane::win32

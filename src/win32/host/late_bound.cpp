/*
 * Turns a member name and a list of arguments into an IDispatch call. Each typed helper goes
 * through Invoke, which gets the DISPID from the shared cache, converts the arguments and calls
 * the host; the getters then coerce the VARIANT that comes back. Failures from the lookup, the
 * conversion or the host are returned as they are, and in those cases the getters for text,
 * numbers and booleans leave the caller's output untouched.
 */
#include "win32/host/late_bound.h"

#include <vector>

#include "win32/host/com_owners.h"
#include "win32/host/variant.h"

namespace solvane::win32 {

// Two threads that miss on the same name at once both ask the host; emplace then keeps the first
// entry and ignores the second, and each caller still returns the id it was given. Failed lookups
// are not stored, so the next call asks again.
HRESULT DispIdCache::Find(IDispatch* pDispatch, const wchar_t* pszName, DISPID& id) {
  {
    std::lock_guard lock(m_mutex);
    const auto it = m_mapIds.find(pszName);
    if (it != m_mapIds.end()) {
      id = it->second;
      return S_OK;
    }
  }
  // Outside the lock: through a proxy the call waits for the object's thread.
  LPOLESTR pszMember = const_cast<LPOLESTR>(pszName);
  const HRESULT hr = pDispatch->GetIDsOfNames(IID_NULL, &pszMember, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  std::lock_guard lock(m_mutex);
  m_mapIds.emplace(pszName, id);
  return S_OK;
}

// The cache is held by plain pointer and must outlive this object; CHostObject passes a
// function-local static.
LateBound::LateBound(ComPtr<IDispatch> spDispatch, DispIdCache& cache)
    : m_spDispatch(std::move(spDispatch)), m_pCache(&cache) {}

host::Status LateBound::Invoke(const wchar_t* pszName, WORD flags, std::initializer_list<host::Variant> args,
                               VARIANT* pResult) {
  if (!m_spDispatch) return host::status::Pointer;
  DISPID id = DISPID_UNKNOWN;
  HRESULT hr = m_pCache->Find(m_spDispatch.Get(), pszName, id);
  if (FAILED(hr)) return hr;

  std::vector<UniqueVariant> arrArgs(args.size());
  // Filled from the back, since Invoke wants the last argument first: for (a, b, c) nAt starts at
  // 3, so a lands in slot 2, b in 1 and c in 0.
  std::size_t nAt = args.size();
  for (const host::Variant& arg : args) {
    const host::Status st = ToVariant(arg, arrArgs[--nAt]);
    if (host::Failed(st)) return st;
  }
  static_assert(sizeof(UniqueVariant) == sizeof(VARIANT), "the owners lie side by side as an array of VARIANT");
  DISPPARAMS params{};
  params.rgvarg = arrArgs.empty() ? nullptr : &arrArgs.front().Get();
  params.cArgs = static_cast<UINT>(arrArgs.size());
  // Automation requires the new value of a property put to be a named argument with the id
  // DISPID_PROPERTYPUT; without it hosts reject the call. idPut is a local because params only
  // points to it.
  DISPID idPut = DISPID_PROPERTYPUT;
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &idPut;
    params.cNamedArgs = 1;
  }
  UniqueExcepInfo excepInfo;
  UINT nArgError = 0;
  hr = m_spDispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, pResult, excepInfo.Put(), &nArgError);
  return hr;
}

host::Status LateBound::GetString(const wchar_t* pszName, std::u16string& out) {
  UniqueVariant result;
  const host::Status st = Invoke(pszName, kGet, {}, result.Put());
  return host::Failed(st) ? st : ReadString(result.Get(), out);
}

host::Status LateBound::GetInt32(const wchar_t* pszName, std::int32_t& out) {
  UniqueVariant result;
  const host::Status st = Invoke(pszName, kGet, {}, result.Put());
  return host::Failed(st) ? st : ReadInt32(result.Get(), out);
}

host::Status LateBound::GetBool(const wchar_t* pszName, bool& out) {
  UniqueVariant result;
  const host::Status st = Invoke(pszName, kGet, {}, result.Put());
  return host::Failed(st) ? st : ReadBool(result.Get(), out);
}

host::Status LateBound::GetDispatch(const wchar_t* pszName, WORD flags, std::initializer_list<host::Variant> args,
                                    ComPtr<IDispatch>& out) {
  // Emptied first, so a failed call cannot leave an earlier object in out.
  out.Reset();
  UniqueVariant result;
  const host::Status st = Invoke(pszName, flags, args, result.Put());
  return host::Failed(st) ? st : ReadDispatch(result.Get(), out);
}

host::Status LateBound::Put(const wchar_t* pszName, const host::Variant& value) {
  return Invoke(pszName, DISPATCH_PROPERTYPUT, {value}, nullptr);
}

host::Status LateBound::Call(const wchar_t* pszName, std::initializer_list<host::Variant> args) {
  UniqueVariant result;  // some hosts answer a method with a value even when nobody asks for one
  return Invoke(pszName, kMethod, args, result.Put());
}

}  // namespace solvane::win32

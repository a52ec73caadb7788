#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

#include "host/status.h"
#include "host/variant.h"
#include "win32/com_ptr.h"

namespace solvane::win32 {

// The DISPIDs of one kind of host object, looked up by name once and kept for every object of the
// kind. Shared by the threads that call objects of the kind.
class DispIdCache {
 public:
  DispIdCache() = default;
  DispIdCache(const DispIdCache&) = delete;
  DispIdCache& operator=(const DispIdCache&) = delete;

  HRESULT Find(IDispatch* pDispatch, const wchar_t* pszName, DISPID& id);

 private:
  std::mutex m_mutex;
  std::map<std::wstring, DISPID> m_mapIds;
};

// Calls on one host object through IDispatch: the member's DISPID from its kind's cache, then Invoke
// with the arguments in their written order (Invoke takes them last first).
class LateBound {
 public:
  static constexpr WORD kGet = DISPATCH_PROPERTYGET | DISPATCH_METHOD;
  static constexpr WORD kMethod = DISPATCH_METHOD;

  LateBound(ComPtr<IDispatch> spDispatch, DispIdCache& cache);

  IDispatch* Get() const { return m_spDispatch.Get(); }

  host::Status Invoke(const wchar_t* pszName, WORD flags, std::initializer_list<host::Variant> args, VARIANT* pResult);
  host::Status GetString(const wchar_t* pszName, std::u16string& out);
  host::Status GetInt32(const wchar_t* pszName, std::int32_t& out);
  host::Status GetBool(const wchar_t* pszName, bool& out);
  // An object result of a property read or a method; no object is not a failure of the call itself.
  host::Status GetDispatch(const wchar_t* pszName, WORD flags, std::initializer_list<host::Variant> args,
                           ComPtr<IDispatch>& out);
  host::Status Put(const wchar_t* pszName, const host::Variant& value);
  host::Status Call(const wchar_t* pszName, std::initializer_list<host::Variant> args = {});

 private:
  ComPtr<IDispatch> m_spDispatch;
  DispIdCache* m_pCache;
};

}  // namespace solvane::win32

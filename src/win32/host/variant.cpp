/*
 * Converts values between the product's variant and COM's VARIANT in both directions. Arguments
 * are built by ToVariant into an owner that holds whatever the VARIANT refers to until the call is
 * over. Results are read by the Read functions, which coerce simple values through a temporary
 * copy but accept objects only in the types that can carry one.
 */
#include "win32/host/variant.h"

namespace solvane::win32 {

namespace {

// The value coerced into `type` in a copy, so the caller's VARIANT is left as it was.
host::Status Coerce(const VARIANT& value, VARTYPE type, UniqueVariant& out) {
  const HRESULT hr = ::VariantChangeType(out.Put(), const_cast<VARIANT*>(&value), 0, type);
  // Each failure becomes TypeMismatch, whatever its HRESULT was. VT_NULL fails here, unlike
  // VT_EMPTY, while the text "12" read as VT_I4 gives 12.
  return SUCCEEDED(hr) ? host::status::Ok : host::status::TypeMismatch;
}

}  // namespace

host::Status ToVariant(const host::Variant& value, UniqueVariant& out) {
  VARIANT& v = *out.Put();
  using Kind = host::Variant::Kind;
  switch (value.GetKind()) {
    case Kind::Missing:
      v.vt = VT_ERROR;
      v.scode = DISP_E_PARAMNOTFOUND;
      return host::status::Ok;
    case Kind::Empty:
      // Nothing is written, which relies on Put handing out a VARIANT that is already VT_EMPTY.
      return host::status::Ok;
    case Kind::I2:
      v.vt = VT_I2;
      v.iVal = static_cast<SHORT>(*value.ToInt());
      return host::status::Ok;
    case Kind::I4:
      v.vt = VT_I4;
      v.lVal = *value.ToInt();
      return host::status::Ok;
    case Kind::Bool:
      v.vt = VT_BOOL;
      v.boolVal = *value.ToBool() ? VARIANT_TRUE : VARIANT_FALSE;
      return host::status::Ok;
    case Kind::String: {
      UniqueBstr bstr = MakeBstr(*value.AsString());
      // Checked before v is touched, so a failed allocation leaves no VT_BSTR without its text.
      if (!bstr) return host::status::OutOfMemory;
      v.vt = VT_BSTR;
      v.bstrVal = bstr.Release();
      return host::status::Ok;
    }
    case Kind::Object:
      break;
  }
  // Objects are handled after the switch: the cast finds the host's own pointer behind the
  // wrapper.
  const auto* pHolder = dynamic_cast<const IDispatchHolder*>(value.AsObject());
  if (!pHolder) return host::status::InvalidArg;
  v.vt = VT_DISPATCH;
  v.pdispVal = pHolder->Dispatch();
  // The VARIANT owns a count of its own, which is given back when it is cleared; without this
  // AddRef that would take away the wrapper's.
  v.pdispVal->AddRef();
  return host::status::Ok;
}

host::Status ReadString(const VARIANT& value, std::u16string& out) {
  UniqueVariant text;
  const host::Status st = Coerce(value, VT_BSTR, text);
  if (host::Succeeded(st)) out = BstrText(text.Get().bstrVal);
  return st;
}

host::Status ReadInt32(const VARIANT& value, std::int32_t& out) {
  UniqueVariant number;
  const host::Status st = Coerce(value, VT_I4, number);
  if (host::Succeeded(st)) out = number.Get().lVal;
  return st;
}

host::Status ReadBool(const VARIANT& value, bool& out) {
  UniqueVariant flag;
  const host::Status st = Coerce(value, VT_BOOL, flag);
  // Compared with VARIANT_FALSE because true is -1 in a VT_BOOL; a numeric result of 2 is coerced
  // to VARIANT_TRUE and reads as true.
  if (host::Succeeded(st)) out = flag.Get().boolVal != VARIANT_FALSE;
  return st;
}

host::Status ReadDispatch(const VARIANT& value, ComPtr<IDispatch>& out) {
  out.Reset();
  switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
      return host::status::Ok;
    case VT_DISPATCH:
      out = ComPtr<IDispatch>(value.pdispVal);
      return host::status::Ok;
    case VT_UNKNOWN:
      if (!value.punkVal) return host::status::Ok;
      // QueryInterface gives out its own reference, independent of the one in value.
      return SUCCEEDED(value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(out.Put())))
                 ? host::status::Ok
                 : host::status::TypeMismatch;
    // By-reference types land here too, since VT_DISPATCH combined with VT_BYREF equals none of
    // the cases.
    default:
      return host::status::TypeMismatch;
  }
}

}  // namespace solvane::win32

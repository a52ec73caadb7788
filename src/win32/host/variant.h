#pragma once

#include <cstdint>
#include <string>

#include "host/status.h"
#include "host/variant.h"
#include "win32/com_ptr.h"
#include "win32/host/com_owners.h"

namespace solvane::win32 {

// Held by every object of this adapter that stands for a host object, so that an object given back to
// the host as an argument is passed as the host's own IDispatch.
class IDispatchHolder {
 public:
  virtual IDispatch* Dispatch() const = 0;

 protected:
  ~IDispatchHolder() = default;
};

// An argument as Automation passes it: Missing is VT_ERROR holding DISP_E_PARAMNOTFOUND, booleans are
// VT_BOOL, numbers VT_I2 or VT_I4, texts VT_BSTR, objects VT_DISPATCH (only this adapter's own objects
// can be passed: another gives status::InvalidArg).
host::Status ToVariant(const host::Variant& value, UniqueVariant& out);

// A result read as the type the caller expects, coerced as Automation coerces (an empty result is an
// empty text, 0, false); a value that does not convert gives status::TypeMismatch.
host::Status ReadString(const VARIANT& value, std::u16string& out);
host::Status ReadInt32(const VARIANT& value, std::int32_t& out);
host::Status ReadBool(const VARIANT& value, bool& out);
// An object result: VT_DISPATCH, or VT_UNKNOWN that answers IDispatch. An empty or null result is no
// object (and succeeds); any other type gives status::TypeMismatch.
host::Status ReadDispatch(const VARIANT& value, ComPtr<IDispatch>& out);

}  // namespace solvane::win32

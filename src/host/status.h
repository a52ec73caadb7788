#pragma once

#include <cstdint>

namespace solvane::host {

// The result of every host operation: an HRESULT. The values are the product's own, so they are the
// same numbers on every platform and never depend on <windows.h>.
using Status = std::int32_t;

namespace status {

inline constexpr Status Ok = 0;
inline constexpr Status False = 1;
inline constexpr Status NotImpl = static_cast<Status>(0x80004001u);
inline constexpr Status NoInterface = static_cast<Status>(0x80004002u);
inline constexpr Status Pointer = static_cast<Status>(0x80004003u);
inline constexpr Status Abort = static_cast<Status>(0x80004004u);
inline constexpr Status Fail = static_cast<Status>(0x80004005u);
inline constexpr Status Unexpected = static_cast<Status>(0x8000FFFFu);
inline constexpr Status OutOfMemory = static_cast<Status>(0x8007000Eu);
inline constexpr Status InvalidArg = static_cast<Status>(0x80070057u);
// Automation results, as IDispatch::Invoke reports them.
inline constexpr Status ParamNotFound = static_cast<Status>(0x80020004u);
inline constexpr Status TypeMismatch = static_cast<Status>(0x80020005u);
inline constexpr Status Exception = static_cast<Status>(0x80020009u);  // the object raised an error
inline constexpr Status BadIndex = static_cast<Status>(0x8002000Bu);
// Connection points.
inline constexpr Status NoConnection = static_cast<Status>(0x80040200u);
inline constexpr Status CannotConnect = static_cast<Status>(0x80040202u);

}  // namespace status

// The severity bit decides, as it does for every HRESULT: S_FALSE is a success.
constexpr bool Failed(Status st) noexcept { return st < 0; }
constexpr bool Succeeded(Status st) noexcept { return st >= 0; }

}  // namespace solvane::host

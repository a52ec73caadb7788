#pragma once

#include <utility>

#include "win32/windows_api.h"

namespace solvane::win32 {

// Owns one OS resource and frees it when it goes. `Traits` names the resource type, its empty value and
// how to free it; an owner is moved, never copied.
template <typename Traits>
class Unique {
 public:
  using Type = typename Traits::Type;

  Unique() = default;
  explicit Unique(Type value) : m_value(value) {}
  Unique(Unique&& other) noexcept : m_value(other.Release()) {}
  Unique& operator=(Unique&& other) noexcept {
    Reset(other.Release());
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  ~Unique() { Reset(); }

  Type Get() const { return m_value; }
  explicit operator bool() const { return m_value != Traits::Empty(); }

  // The place for an API to write a new resource into; the one held before is freed first.
  Type* Put() {
    Reset();
    return &m_value;
  }
  Type Release() { return std::exchange(m_value, Traits::Empty()); }
  void Reset(Type value = Traits::Empty()) {
    const Type old = std::exchange(m_value, value);
    if (old != Traits::Empty()) Traits::Free(old);
  }

 private:
  Type m_value = Traits::Empty();
};

struct SFileHandleTraits {
  using Type = HANDLE;
  static Type Empty() { return INVALID_HANDLE_VALUE; }
  static void Free(Type value) { ::CloseHandle(value); }
};

// Threads, events and other kernel objects whose "no handle" value is null.
struct SKernelHandleTraits {
  using Type = HANDLE;
  static Type Empty() { return nullptr; }
  static void Free(Type value) { ::CloseHandle(value); }
};

struct SKeyTraits {
  using Type = HKEY;
  static Type Empty() { return nullptr; }
  static void Free(Type value) { ::RegCloseKey(value); }
};

using UniqueFileHandle = Unique<SFileHandleTraits>;
using UniqueHandle = Unique<SKernelHandleTraits>;
using UniqueHkey = Unique<SKeyTraits>;

}  // namespace solvane::win32

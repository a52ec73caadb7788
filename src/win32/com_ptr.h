#pragma once

#include <cstddef>
#include <utility>

#include "win32/windows_api.h"

namespace solvane::win32 {

// A counted reference to a COM interface: holding takes one count, letting go releases it. Constructing
// from a raw pointer takes a count of its own; Put is the out-parameter that adopts the callee's count.
template <class T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  explicit ComPtr(T* p) noexcept : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  ComPtr(const ComPtr& other) noexcept : ComPtr(other.m_p) {}
  ComPtr(ComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_p, other.m_p);
    return *this;
  }
  ~ComPtr() { Reset(); }

  void Reset() noexcept {
    if (T* p = std::exchange(m_p, nullptr)) p->Release();
  }
  T** Put() noexcept {
    Reset();
    return &m_p;
  }
  [[nodiscard]] T* Detach() noexcept { return std::exchange(m_p, nullptr); }

  T* Get() const noexcept { return m_p; }
  T* operator->() const noexcept { return m_p; }
  explicit operator bool() const noexcept { return m_p != nullptr; }

  // Asks for another interface; `out` stays empty on failure.
  template <class U>
  HRESULT As(const IID& iid, ComPtr<U>& out) const noexcept {
    out.Reset();
    if (!m_p) return E_POINTER;
    return m_p->QueryInterface(iid, reinterpret_cast<void**>(out.Put()));
  }

 private:
  T* m_p = nullptr;
};

}  // namespace solvane::win32

#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <utility>

#include "host/object.h"

namespace solvane::host {

// A counted reference to a host object: holding takes one count, letting go or being overwritten
// releases it. Constructing from a raw pointer takes a count of its own; Attach adopts one.
template <class T>
class Ref {
 public:
  Ref() noexcept = default;
  Ref(std::nullptr_t) noexcept {}
  explicit Ref(T* p) noexcept : m_p(p) {
    if (m_p) m_p->AddRef();
  }
  Ref(const Ref& other) noexcept : Ref(other.m_p) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(const Ref<U>& other) noexcept : Ref(other.Get()) {}
  Ref(Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
  template <class U>
    requires std::convertible_to<U*, T*>
  Ref(Ref<U>&& other) noexcept : m_p(other.Detach()) {}
  ~Ref() { Reset(); }

  Ref& operator=(const Ref& other) noexcept {
    Ref(other).Swap(*this);
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    Ref(std::move(other)).Swap(*this);
    return *this;
  }

  void Reset() noexcept {
    if (T* p = std::exchange(m_p, nullptr)) p->Release();
  }
  // Takes over a count the caller owns.
  void Attach(T* p) noexcept {
    Reset();
    m_p = p;
  }
  // Hands the count to the caller.
  [[nodiscard]] T* Detach() noexcept { return std::exchange(m_p, nullptr); }
  void Swap(Ref& other) noexcept { std::swap(m_p, other.m_p); }

  T* Get() const noexcept { return m_p; }
  T* operator->() const noexcept {
    assert(m_p != nullptr);
    return m_p;
  }
  explicit operator bool() const noexcept { return m_p != nullptr; }

  // For a call that fills a T** out-parameter: the old value is released first.
  T** Put() noexcept {
    Reset();
    return &m_p;
  }

  // Asks the object for U's interface; `out` is emptied first and stays empty on failure.
  template <class U>
  Status QueryTo(Ref<U>& out) const {
    out.Reset();
    if (!m_p) return status::Pointer;
    void* pv = nullptr;
    const Status st = m_p->QueryInterface(U::kIid, &pv);
    if (Succeeded(st)) out.Attach(static_cast<U*>(pv));
    return st;
  }

  friend bool operator==(const Ref& a, const Ref& b) noexcept { return a.m_p == b.m_p; }
  friend bool operator==(const Ref& a, std::nullptr_t) noexcept { return a.m_p == nullptr; }

 private:
  T* m_p = nullptr;
};

}  // namespace solvane::host

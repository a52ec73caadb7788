#pragma once

#include <atomic>
#include <cstdint>
#include <tuple>
#include <utility>

#include "host/iid.h"
#include "host/object.h"
#include "host/ref.h"
#include "host/status.h"

namespace solvane::host {

// QueryInterface for an object that implements `Interfaces...`: IUnknown and IDispatch answer the
// object's identity (its first interface), and each listed interface answers its kIid and the kIid of
// every interface it extends (an interface names the one it extends as `Base`).
template <class... Interfaces>
class Implements : public Interfaces... {
  static_assert(sizeof...(Interfaces) > 0, "an object implements at least one interface");

 public:
  Status QueryInterface(const Iid& iid, void** ppv) override {
    if (!ppv) return status::Pointer;
    *ppv = nullptr;
    if (iid == kIID_IUnknown || iid == kIID_IDispatch) {
      *ppv = Identity();
    } else {
      (Match<Interfaces>(static_cast<Interfaces*>(this), iid, ppv) || ...);
    }
    if (!*ppv) return status::NoInterface;
    Identity()->AddRef();
    return status::Ok;
  }

 protected:
  Implements() = default;
  ~Implements() = default;

  IObject* Identity() noexcept {
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    return static_cast<First*>(this);
  }

 private:
  template <class I>
  static bool Match(I* p, const Iid& iid, void** ppv) {
    if constexpr (requires { I::kIid; }) {
      if (iid == I::kIid) {
        *ppv = p;
        return true;
      }
    }
    if constexpr (requires { typename I::Base; }) {
      return Match<typename I::Base>(p, iid, ppv);
    } else {
      return false;
    }
  }
};

// A heap object with its own count: it starts with one reference (the creator's) and deletes itself
// when the last one is released. Safe to count from several threads.
template <class... Interfaces>
class Object : public Implements<Interfaces...> {
 public:
  std::uint32_t AddRef() override { return m_nRefs.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::uint32_t Release() override {
    const std::uint32_t nLeft = m_nRefs.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (nLeft == 0) delete this;
    return nLeft;
  }

 protected:
  Object() = default;
  virtual ~Object() = default;

 private:
  std::atomic<std::uint32_t> m_nRefs{1};
};

// An object whose life its owner governs (an event sink that is a member of a larger object):
// counting does nothing and reports 1.
template <class... Interfaces>
class UncountedObject : public Implements<Interfaces...> {
 public:
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

 protected:
  UncountedObject() = default;
  ~UncountedObject() = default;
};

// Creates a counted object and hands over its first reference.
template <class T, class... Args>
Ref<T> Make(Args&&... args) {
  Ref<T> sp;
  sp.Attach(new T(std::forward<Args>(args)...));
  return sp;
}

}  // namespace solvane::host

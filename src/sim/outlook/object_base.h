#pragma once

// The base of every object of the simulated Outlook. Each object is a thin view over a record of the
// store (an item, a window, a toolbar); several views may stand for the same record, and the record's
// address is the object's key for instance faults. Every member first asks the fault plan, and every
// count taken or released on a view is tallied, so a test can see how many references the outside still
// holds: the simulation itself keeps no counted reference to its views.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "host/iid.h"
#include "host/object.h"
#include "host/object_base.h"
#include "host/status.h"
#include "sim/outlook/store.h"

namespace solvane::sim {

class CSimEntity {
 public:
  const void* Key() const noexcept { return m_pKey; }
  std::string_view Kind() const noexcept { return m_kind; }

 protected:
  CSimEntity(std::string_view kind, const void* pKey) noexcept : m_kind(kind), m_pKey(pKey) {}
  virtual ~CSimEntity() = default;

 private:
  std::string_view m_kind;
  const void* m_pKey;
};

// The key of a simulated object; nullptr for an object that is not one.
inline const void* EntityKey(const host::IObject* p) {
  const auto* pEntity = dynamic_cast<const CSimEntity*>(p);
  return pEntity ? pEntity->Key() : nullptr;
}

template <class TData>
class CSimData : public CSimEntity {
 public:
  const std::shared_ptr<TData>& Data() const noexcept { return m_spData; }

 protected:
  CSimData(std::string_view kind, std::shared_ptr<TData> spData, const void* pKey) noexcept
      : CSimEntity(kind, pKey ? pKey : spData.get()), m_spData(std::move(spData)) {}

 private:
  std::shared_ptr<TData> m_spData;
};

// The record behind a simulated object of that kind; nullptr for anything else.
template <class TData>
std::shared_ptr<TData> DataOf(const host::IObject* p, std::string_view kind) {
  const auto* pData = dynamic_cast<const CSimData<TData>*>(p);
  return pData && pData->Kind() == kind ? pData->Data() : nullptr;
}

template <class TData, class... Interfaces>
class CSimObject : public host::Object<Interfaces...>, public CSimData<TData> {
  using Counted = host::Object<Interfaces...>;

 public:
  std::uint32_t AddRef() override {
    m_spStore->References.fetch_add(1, std::memory_order_relaxed);
    return Counted::AddRef();
  }
  std::uint32_t Release() override {
    m_spStore->References.fetch_sub(1, std::memory_order_relaxed);
    return Counted::Release();  // may destroy this
  }
  host::Status QueryInterface(const host::Iid& iid, void** ppv) override {
    if (ppv) *ppv = nullptr;
    if (auto st = m_spStore->Faults.Check(this->Kind(), "QueryInterface", this->Key())) return *st;
    return Counted::QueryInterface(iid, ppv);
  }

 protected:
  CSimObject(std::shared_ptr<SStore> spStore, std::string_view kind, std::shared_ptr<TData> spData,
             const void* pKey = nullptr)
      : CSimData<TData>(kind, std::move(spData), pKey), m_spStore(std::move(spStore)) {
    m_spStore->References.fetch_add(1, std::memory_order_relaxed);  // the creator's count
  }

  SStore& Store() const noexcept { return *m_spStore; }
  const std::shared_ptr<SStore>& StorePtr() const noexcept { return m_spStore; }
  TData& Record() const noexcept { return *this->Data(); }

  // Runs one member: the outputs are emptied, then the fault plan may answer instead of the body.
  template <class Body, class... Outs>
  host::Status Run(std::string_view member, Body&& body, Outs&... outs) {
    ((outs = {}), ...);
    if (auto st = m_spStore->Faults.Check(this->Kind(), member, this->Key())) return *st;
    return std::forward<Body>(body)();
  }

  // A member that reads one field of the record under the store's lock.
  template <class T>
  host::Status ReadField(std::string_view member, T TData::*pField, T& out) {
    return Run(
        member,
        [&] {
          std::lock_guard lock(m_spStore->Mutex);
          out = Record().*pField;
          return host::status::Ok;
        },
        out);
  }

 private:
  std::shared_ptr<SStore> m_spStore;
};

}  // namespace solvane::sim
